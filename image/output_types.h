// What each of the 16 switched outputs is (output types 0..56): the name each type shows, its
// chooser group, and the parameter fields a type brings with it.
#pragma once

#include <optional>
#include <string>

#include "core/output_type_fields.h"

namespace sonarik {

class LanguageTable;
struct Project;

inline constexpr int kOutputTypeCount = 57;  // output types 0..56

// The frames of the output chooser, in frame order.
enum class OutputTypeGroup { Universal, Vehicles, Other, Ships, Hidden };
inline constexpr int kOutputTypeGroupCount = 4;

// The type's name; a number outside the catalogue has an empty name.
std::string ausgang_2_cmb(const LanguageTable& texts, int type);
// The caption of the type's option in the chooser: "not used" reads as a sentence there.
std::string output_type_option_caption(const LanguageTable& texts, int type);

OutputTypeGroup output_type_group(int type);
// Language text of the chooser frame that holds the group.
int output_type_group_caption_text(OutputTypeGroup group);

int output_type_of(const Project& project, int output);

// What the output's parameter fields show after its type was applied. A field is shown exactly
// when it has a tool tip.
struct OutputFields {
  std::string brightnessTip;
  std::string fieldATip;
  std::string fieldBTip;
  bool fieldAVisible = false;
  bool fieldBVisible = false;
  bool remarkVisible = false;
};

// Which of output n's parameter fields and remark exist for its stored type (cheaper than
// output_fields where the tips are not needed).
struct OutputParts {
  bool fieldA = false;
  bool fieldB = false;
  bool remark = false;
};
OutputParts output_parts(const CvSettings& cv, int output);

// What output n's parameter fields show for its stored type, without filling any default.
OutputFields output_fields(const CvSettings& cv, const LanguageTable& texts, int output);

// Which parameter of which output a setting is; nothing for any other setting.
struct OutputSetting {
  enum Part { Brightness, FieldA, FieldB };
  int output = 0;
  Part part = Brightness;
};
std::optional<OutputSetting> output_setting_of(int cv);

// Applies output n's stored type: empty fields (value 0) get the type's defaults, so values
// the user typed survive choosing the type again; a remark exists only for the generic types
// 1..4, every other type drops it.
OutputFields apply_output_type(Project& project, const LanguageTable& texts, int output);

// The user chose `type` for output n: it is stored and applied, and the project counts as
// changed (also when the type stayed, since applying may have filled defaults). A type outside
// the catalogue is not stored; the output's own type is applied again, as after a cancel.
OutputFields choose_output_type(Project& project, const LanguageTable& texts, int output, int type);

}  // namespace sonarik
