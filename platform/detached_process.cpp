#include "platform/detached_process.h"

#include <QProcess>
#include <QStringList>

namespace sonarik {

bool start_detached(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& workingFolder) {
  QStringList list;
  for (const std::string& a : arguments) list << QString::fromStdString(a);
  return QProcess::startDetached(QString::fromStdString(program), list,
                                 QString::fromStdString(workingFolder));
}

}  // namespace sonarik
