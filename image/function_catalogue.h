// The module functions a control position can trigger (numbers 0..172): the name each number
// shows, the chooser group that offers it, and the migration of numbers from old project files.
#pragma once

#include <optional>
#include <string>

namespace sonarik {

class LanguageTable;
struct Project;

inline constexpr int kFunctionCount = 173;  // function numbers 0..172

// The frames of the function chooser, in frame order; `Hidden` numbers are not offered.
enum class FunctionGroup {
  AdditionalSounds,
  Outputs,
  Other,
  WavPlayer,
  Servos,
  LightModule,
  SpeedController,
  Hidden,
};
inline constexpr int kFunctionGroupCount = 7;

// The function's name: numbered texts and fixed pieces; an additional sound shows its file,
// an output its remark. A number outside the catalogue has an empty name.
std::string funktion_2_cmb(const Project& project, const LanguageTable& texts, int function);

// The caption of the function's option in the chooser: the name, except that "no function"
// reads as a sentence there.
std::string function_option_caption(const Project& project, const LanguageTable& texts,
                                    int function);

// The file name (without folder) of an additional sound's slot; empty for every other function
// and while the slot has no file.
std::string funktion_tooltip(const Project& project, int function);

// The sound slot an additional-sound function plays.
std::optional<int> function_sound_slot(int function);

FunctionGroup function_group(int function);
// Language text of the chooser frame that holds the group.
int function_group_caption_text(FunctionGroup group);

// Light-switch steps, volume steps and the player's commands act on each pulse; a multiswitch
// position holding one of them cannot latch.
bool function_allows_memory(int function);

// Project files up to format version 80 numbered the functions before several were inserted;
// this moves such a number to its present one.
int convert_funktion(int function);

}  // namespace sonarik
