#include "image/control_tips.h"

#include <optional>

#include "core/project.h"
#include "image/config_controls.h"
#include "image/function_catalogue.h"
#include "image/output_types.h"
#include "image/sound_list_rules.h"

namespace sonarik {
namespace {

// What the control's content means for the project as it stands; empty when that is nothing.
std::string content_tip(const Project& project, const LanguageTable& texts, const ControlId& id) {
  const ControlSpec* controlSpec = control_spec(id);
  if (controlSpec && controlSpec->kind == ControlKind::Remark)
    return remark_tooltip(project.outputRemarks.at(static_cast<size_t>(*id.index)));
  if (!controlSpec || controlSpec->cv == 0) return {};
  if (controlSpec->kind == ControlKind::FunctionPicker)
    return funktion_tooltip(project, project.cv.integer(controlSpec->cv));
  if (controlSpec->kind != ControlKind::NumberField && controlSpec->kind != ControlKind::List)
    return {};
  const std::optional<OutputSetting> part = output_setting_of(controlSpec->cv);
  if (!part) return {};
  const OutputFields fields = output_fields(project.cv, texts, part->output);
  switch (part->part) {
    case OutputSetting::Brightness:
      return fields.brightnessTip;
    case OutputSetting::FieldA:
      return fields.fieldATip;
    case OutputSetting::FieldB:
      return fields.fieldBTip;
  }
  return {};
}

}  // namespace

std::string control_tool_tip(const Project& project, const LanguageTable& texts,
                             const ControlId& id) {
  const std::string content = content_tip(project, texts, id);
  const std::string setting = control_setting_tip(texts, id);
  if (content.empty()) return setting;
  if (setting.empty()) return content;
  return content + "\n" + setting;
}

}  // namespace sonarik
