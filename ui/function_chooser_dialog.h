// The function chooser `frm_funktionsauswahl`: every module function in its group, the ones the
// picker may not use greyed. One chooser serves the whole window and keeps its state between
// uses.
#pragma once

#include <optional>

#include "image/chooser_rules.h"
#include "ui/option_chooser.h"

namespace sonarik {

struct Project;
class CvSettings;
class LanguageTable;

class FunctionChooserDialog : public OptionChooser {
 public:
  explicit FunctionChooserDialog(QWidget* parent);

  // The chooser of `widget`'s window, made on first use.
  static FunctionChooserDialog& of(QWidget* widget);

  // Option captions are the whole names (only a very long name a user gave is shortened); the
  // tool tip has the whole.
  void apply_captions(const Project& project, const LanguageTable& texts);
  // Selects `current` and greys what `picker` may not choose.
  void prepare(const CvSettings& cv, const FunctionPicker& picker, int current);
};

}  // namespace sonarik
