// The output type chooser `frm_ausgangauswahl`: every output type in its group. One chooser
// serves the whole window and keeps its state between uses.
#pragma once

#include "image/output_types.h"
#include "ui/option_chooser.h"

namespace sonarik {

struct MainContext;
class FunctionPickerControl;
class LanguageTable;

class OutputChooserDialog : public OptionChooser {
 public:
  explicit OutputChooserDialog(QWidget* parent);

  static OutputChooserDialog& of(QWidget* widget);

  void apply_captions(const LanguageTable& texts);
  // Selects `current` and names output `output` (0..15) in the caption.
  void prepare(const LanguageTable& texts, int output, int current);
};

// A click on output type picker `uctr_ausgang(n)`: the user chooses, the type is stored and
// applied (defaults of its fields) and the project is marked changed, also when the type stayed.
// Returns what the output's fields show now.
OutputFields choose_main_output_type(MainContext& context, FunctionPickerControl& picker);

}  // namespace sonarik
