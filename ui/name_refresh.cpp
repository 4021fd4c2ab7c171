#include "ui/name_refresh.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "image/control_tips.h"
#include "image/function_catalogue.h"
#include "image/output_types.h"
#include "image/picker_settings.h"
#include "image/sound_list_rules.h"
#include "ui/function_chooser_dialog.h"
#include "ui/function_picker.h"
#include "ui/main_context.h"
#include "ui/output_chooser_dialog.h"
#include "ui/qt_text.h"

namespace sonarik {
namespace {

constexpr int kFirstRandomLabel = 136;
constexpr int kRandomSounds = 8;
constexpr int kLastSoundTipPicker = 275;

QString indexed(const char* name, int index) {
  return QString("%1(%2)").arg(name).arg(index);
}

QList<FunctionPickerControl*> pickers(QWidget* root, FunctionPickerControl::Kind kind) {
  QList<FunctionPickerControl*> found;
  for (FunctionPickerControl* p : root->window()->findChildren<FunctionPickerControl*>())
    if (p->kind() == kind) found.push_back(p);
  return found;
}

// A picker of the configuration page also names its setting; the function-sequence picker,
// whose number belongs to the step shown, names the sound file only.
std::string picker_tip(const Project& project, const LanguageTable& texts,
                       const FunctionPickerControl& picker) {
  if (picker_function_cv(picker.number()))
    return control_tool_tip(project, texts, ControlId("uctr_funktion", picker.number()));
  return funktion_tooltip(project, picker.funktion_nr());
}

}  // namespace

void refresh_function_names(MainContext& context, QWidget* root) {
  const Project& project = context.project;
  const LanguageTable& texts = context.session.texts;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QWidget* window = root->window();
  if (auto* chooser = window->findChild<FunctionChooserDialog*>("frm_funktionsauswahl"))
    chooser->apply_captions(project, texts);
  for (FunctionPickerControl* p : pickers(root, FunctionPickerControl::Kind::Function)) {
    // The function-sequence picker holds the step's number, which the project keeps elsewhere.
    if (picker_function_cv(p->number()))
      p->set_funktion_nr(picker_function(project.cv, p->number()));
    p->set_funktion(qt(funktion_2_cmb(project, texts, p->funktion_nr())));
    p->setToolTip(qt(picker_tip(project, texts, *p)));
  }
  for (int n = 0; n < kOutputCount; ++n)
    if (auto* box = window->findChild<QCheckBox*>(indexed("chk_aseq_ausgang", n)))
      box->setToolTip(qt(project.outputRemarks[static_cast<size_t>(n)]));
  QApplication::restoreOverrideCursor();
}

void refresh_output_names(MainContext& context, QWidget* root) {
  const LanguageTable& texts = context.session.texts;
  if (auto* chooser = root->window()->findChild<OutputChooserDialog*>("frm_ausgangauswahl"))
    chooser->apply_captions(texts);
  for (FunctionPickerControl* p : pickers(root, FunctionPickerControl::Kind::OutputType)) {
    p->set_funktion_nr(output_type_of(context.project, p->number()));
    p->set_funktion(qt(ausgang_2_cmb(texts, p->funktion_nr())));
  }
}

void refresh_sound_names(MainContext& context, QWidget* root) {
  const Project& project = context.project;
  QWidget* window = root->window();
  for (FunctionPickerControl* p : pickers(root, FunctionPickerControl::Kind::Function))
    if (p->number() <= kLastSoundTipPicker)
      p->setToolTip(qt(picker_tip(project, context.session.texts, *p)));
  for (int n = 1; n <= kRandomSounds; ++n) {
    if (auto* label = window->findChild<QLabel*>(indexed("Label1", kFirstRandomLabel + n - 1))) {
      const RandomSoundLabel shown = random_sound_label(project, n);
      label->setText(qt(shown.text));
      label->setToolTip(qt(shown.toolTip));
    }
  }
  for (int n = 0; n < kOutputCount; ++n)
    if (auto* box = window->findChild<QLineEdit*>(indexed("txt_a_name", n)))
      box->setToolTip(
          qt(control_tool_tip(project, context.session.texts, ControlId("txt_a_name", n))));
}

}  // namespace sonarik
