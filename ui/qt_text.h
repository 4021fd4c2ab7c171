// Texts cross between the model (UTF-8 std::string) and Qt (QString) only here.
#pragma once

#include <QString>
#include <string>

namespace sonarik {

inline QString qt(const std::string& text) {
  return QString::fromStdString(text);
}
inline std::string std_text(const QString& text) {
  return text.toStdString();
}

}  // namespace sonarik
