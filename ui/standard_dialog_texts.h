// Qt's own texts (the buttons of message boxes and input boxes, the file dialog) in the language
// of the program's texts. Each language file names its locale ("de", "en"); Qt's translation of
// its standard texts for that locale is installed, so a German window never asks "Yes / No".
#pragma once

#include <QTranslator>

namespace sonarik {

class LanguageTable;

class StandardDialogTexts {
 public:
  // Follows the language `texts` was loaded from; without a translation Qt keeps English.
  void follow(const LanguageTable& texts);

 private:
  QTranslator translator_;
  bool installed_ = false;
};

}  // namespace sonarik
