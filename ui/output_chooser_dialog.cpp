#include "ui/output_chooser_dialog.h"

#include <QGroupBox>
#include <map>
#include <vector>

#include "core/language_table.h"
#include "core/project.h"
#include "core/text.h"
#include "image/config_edit.h"
#include "ui/function_picker.h"
#include "ui/main_context.h"
#include "ui/qt_text.h"

namespace sonarik {
namespace {

using G = OutputTypeGroup;

struct GroupPlace {
  OutputTypeGroup group;
  int row, column, rowSpan;
};
constexpr GroupPlace kPlaces[] = {
    {G::Universal, 0, 0, 1}, {G::Other, 1, 0, 1}, {G::Vehicles, 0, 1, 2}, {G::Ships, 0, 2, 2}};

}  // namespace

OutputChooserDialog::OutputChooserDialog(QWidget* parent)
    : OptionChooser("opt_ausgang", "fra_ausgangauswahl", parent) {
  setObjectName("frm_ausgangauswahl");
  std::map<OutputTypeGroup, std::vector<int>> members;
  for (int t = 0; t < kOutputTypeCount; ++t) members[output_type_group(t)].push_back(t);
  for (const GroupPlace& p : kPlaces)
    add_group(static_cast<int>(p.group), members[p.group], 1, p.row, p.column, p.rowSpan);
}

OutputChooserDialog& OutputChooserDialog::of(QWidget* widget) {
  QWidget* window = widget->window();
  if (auto* chooser =
          window->findChild<OutputChooserDialog*>("frm_ausgangauswahl", Qt::FindDirectChildrenOnly))
    return *chooser;
  return *new OutputChooserDialog(window);
}

void OutputChooserDialog::apply_captions(const LanguageTable& texts) {
  for (const GroupPlace& p : kPlaces)
    if (QGroupBox* box = group(static_cast<int>(p.group)))
      box->setTitle(qt(texts.text(output_type_group_caption_text(p.group))));
  for (int t = 0; t < kOutputTypeCount; ++t) {
    const QString name = qt(output_type_option_caption(texts, t));
    set_option_caption(t, name, QString());
  }
  set_button_captions("OK", qt(texts.text(532)));
}

void OutputChooserDialog::prepare(const LanguageTable& texts, int output, int current) {
  setWindowTitle(qt(replace_all(texts.text(740), "%i", std::to_string(output + 1))));
  preset(current);
}

OutputFields choose_main_output_type(MainContext& context, FunctionPickerControl& picker) {
  Project& project = context.project;
  const LanguageTable& texts = context.session.texts;
  const int output = picker.number();
  if (context.notifier.locked()) return {};
  OutputChooserDialog& chooser = OutputChooserDialog::of(&picker);
  chooser.apply_captions(texts);
  const int current = output_type_of(project, output);
  chooser.prepare(texts, output, current);
  const int chosen = chooser.run(current);
  // The edit path stores and applies the type and marks the project changed; a type it refuses
  // (a cancelled choice) leaves the output's own type, which is applied again.
  const ControlId id{"uctr_ausgang", output};
  if (const EditResult result = apply_edit(project, context.session, id, chosen); result.accepted)
    emit context.notifier.edited(qt(result.stepName));
  OutputFields fields = apply_output_type(project, texts, output);
  const int stored = output_type_of(project, output);
  picker.set_funktion_nr(stored);
  picker.set_funktion(qt(ausgang_2_cmb(texts, stored)));
  return fields;
}

}  // namespace sonarik
