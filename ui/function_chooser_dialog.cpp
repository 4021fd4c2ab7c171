#include "ui/function_chooser_dialog.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QRadioButton>
#include <QStyle>
#include <map>
#include <vector>

#include "core/language_table.h"
#include "core/project.h"
#include "image/function_catalogue.h"
#include "image/picker_settings.h"
#include "ui/function_picker.h"
#include "ui/qt_text.h"

namespace sonarik {
namespace {

using G = FunctionGroup;

// Every name the program gives fits; only a very long name the user gave an output or a sound
// is shortened, with the whole name in its tool tip.
constexpr int kLongestOption = 320;

// Where each group's frame stands in the chooser: frame index, grid place, option columns.
struct GroupPlace {
  FunctionGroup group;
  int frame, row, column, rowSpan, columns;
};
constexpr GroupPlace kPlaces[] = {
    {G::AdditionalSounds, 0, 0, 0, 3, 1}, {G::Outputs, 1, 0, 1, 3, 2},   {G::Other, 2, 0, 3, 3, 1},
    {G::LightModule, 5, 0, 4, 3, 1},      {G::WavPlayer, 3, 0, 5, 1, 1}, {G::Servos, 4, 1, 5, 1, 1},
    {G::SpeedController, 6, 2, 5, 1, 1},
};

QString shortened(const QFontMetrics& metrics, const QString& name, int width) {
  QString text = name;
  while (!text.isEmpty() && metrics.horizontalAdvance(text) > width) text.chop(1);
  return text;
}

}  // namespace

FunctionChooserDialog::FunctionChooserDialog(QWidget* parent)
    : OptionChooser("opt_funktion", "fra_funktionsauswahl", parent) {
  setObjectName("frm_funktionsauswahl");
  std::map<FunctionGroup, std::vector<int>> members;
  for (int f = 0; f < kFunctionCount; ++f) members[function_group(f)].push_back(f);
  for (const GroupPlace& p : kPlaces) {
    add_group(p.frame, members[p.group], p.columns, p.row, p.column, p.rowSpan,
              p.columns == 2 ? 2 : 1);
  }
}

FunctionChooserDialog& FunctionChooserDialog::of(QWidget* widget) {
  QWidget* window = widget->window();
  if (auto* chooser = window->findChild<FunctionChooserDialog*>("frm_funktionsauswahl",
                                                                Qt::FindDirectChildrenOnly))
    return *chooser;
  return *new FunctionChooserDialog(window);
}

void FunctionChooserDialog::apply_captions(const Project& project, const LanguageTable& texts) {
  setWindowTitle(qt(texts.text(592)));
  for (const GroupPlace& p : kPlaces)
    if (QGroupBox* box = group(p.frame))
      box->setTitle(qt(texts.text(function_group_caption_text(p.group))));
  const QFontMetrics metrics(font());
  const int indicator = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                        style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing) + 10;
  for (int f = 0; f < kFunctionCount; ++f) {
    const QString name = qt(function_option_caption(project, texts, f));
    set_option_caption(f, shortened(metrics, name, kLongestOption - indicator), name);
  }
  set_button_captions("OK", qt(texts.text(532)));
}

void FunctionChooserDialog::prepare(const CvSettings& cv, const FunctionPicker& picker,
                                    int current) {
  preset(current);
  const std::bitset<kFunctionCount> enabled = enabled_functions(cv, picker);
  set_enabled_options([&enabled](int f) { return f >= 0 && f < kFunctionCount && enabled[f]; });
}

}  // namespace sonarik
