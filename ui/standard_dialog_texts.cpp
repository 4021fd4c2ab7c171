#include "ui/standard_dialog_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include "core/language_table.h"
#include "ui/qt_text.h"

namespace sonarik {
namespace {

constexpr int kLocaleText = 1900;  // the language file's locale, "de" or "en"

}  // namespace

void StandardDialogTexts::follow(const LanguageTable& texts) {
  if (installed_) QCoreApplication::removeTranslator(&translator_);
  installed_ = false;
  const QString code = qt(texts.text(kLocaleText)).trimmed();
  if (code.isEmpty()) return;
  // An English file needs no translation; for another language a missing translation (the
  // package of Qt's translations is not installed) leaves Qt's English texts, as before.
  if (translator_.load(QLocale(code), "qtbase", "_",
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    installed_ = QCoreApplication::installTranslator(&translator_);
}

}  // namespace sonarik
