#include "image/function_catalogue.h"

#include "core/function_numbers.h"
#include "core/language_table.h"
#include "core/paths.h"
#include "core/project.h"
#include "image/catalogue_name.h"

namespace sonarik {
namespace {

using G = FunctionGroup;

struct FunctionRow {
  int first, last;
  FunctionGroup group;
  NamePieces name;
  bool allowsMemory = true;
};

// One row per run of numbers that share how their name is built. Numbers between rows
// (100..105, 112..121) have no name and are not offered.
constexpr FunctionRow kFunctions[] = {
    {0, 0, G::Other, {literal("-")}},
    {1, 1, G::AdditionalSounds, {text(125), kBlank, counter(1), sound_file(101)}},
    {2, 2, G::AdditionalSounds, {text(125), kBlank, counter(2), sound_file(104)}},
    {3, 30, G::AdditionalSounds, {text(125), kBlank, counter(3), sound_file(106)}},
    {31, 42, G::Outputs, {text(51), kBlank, counter(1), output_remark(1)}},
    {43, 44, G::Outputs, {text(425), counter(1)}},
    {45, 45, G::Outputs, {text(534), literal(" +")}, false},
    {46, 46, G::Outputs, {text(534), literal(" -")}, false},
    {47, 49, G::Outputs, {text_run(411)}},
    {50, 50, G::Outputs, {text(535)}},
    {51, 52, G::Outputs, {text_run(414)}},
    {53, 54, G::Outputs, {text_run(62)}},
    {55, 55, G::Outputs, {text(126)}},
    {56, 56, G::Outputs, {text(554)}},
    {57, 65, G::Outputs, {text_run(468)}},
    {66, 66, G::Other, {text(127)}},
    {67, 67, G::Other, {text(558)}},
    {68, 68, G::Other, {text(566)}},
    {69, 69, G::Other, {text(128), literal(" +")}, false},
    {70, 70, G::Other, {text(128), literal(" -")}, false},
    {71, 71, G::Other, {text(230)}},
    {72, 72, G::Other, {text(571)}},
    {73, 73, G::Other, {text(249)}, false},
    {74, 74, G::WavPlayer, {text(491)}, false},
    {75, 75, G::WavPlayer, {text(549)}, false},
    {76, 77, G::WavPlayer, {text_run(492)}, false},
    {78, 78, G::WavPlayer, {text(548)}, false},
    {79, 82, G::Servos, {text(381), literal(" 1 "), text(383), kBlank, counter(1)}},
    {83, 86, G::Servos, {text(381), literal(" 2 "), text(383), kBlank, counter(1)}},
    {87, 88, G::Servos, {text_run(459)}},
    {89, 95, G::LightModule, {text_run(129)}},
    {96, 99, G::Outputs, {text(51), kBlank, counter(13), output_remark(13)}},
    {106, 111, G::Outputs, {text(425), counter(3)}},
    {122, 122, G::Hidden, {text(91)}},
    {123, 123, G::Hidden, {text(61)}},
    {124, 127, G::Other, {text(606), kBlank, counter(1)}},
    {128, 128, G::Other, {text(610)}},
    {129, 129, G::Outputs, {text(625)}},
    {130, 137, G::Other, {text(629), kBlank, counter(1)}},
    {138, 138, G::Other, {text(642)}},
    {139, 139, G::SpeedController, {text(661)}},
    {140, 140, G::SpeedController, {text(101), literal(" 2")}},
    {141, 141, G::SpeedController, {text(97), kBlank, text(627)}},
    {142, 142, G::SpeedController, {text(662), kBlank, text(627)}},
    {143, 146, G::SpeedController, {text(14), kBlank, text_run(105)}},
    {147, 147, G::SpeedController, {text(656)}},
    {148, 148, G::SpeedController, {text(672)}},
    {149, 149, G::SpeedController, {text(718)}},
    // Servos 3 and 4 of the light module reuse the texts of servos 1 and 2.
    {150, 150, G::LightModule, {substituted(131, "2", 3)}},
    {151, 151, G::LightModule, {substituted(130, "1", 3)}},
    {152, 152, G::LightModule, {substituted(131, "2", 4)}},
    {153, 153, G::LightModule, {substituted(130, "1", 4)}},
    {154, 155, G::LightModule, {text_run(726)}},
    {156, 156, G::LightModule, {text(732)}},
    {157, 163, G::LightModule, {substituted(735, "x", 1)}},
    {164, 164, G::Other, {text(737)}},
    {165, 165, G::Outputs, {text(748)}},
    {166, 166, G::Other, {text(749)}},
    {167, 168, G::Servos, {substituted(751, "x", 1)}},
    {169, 172, G::LightModule, {literal("RV: "), substituted(751, "x", 1)}},
};

const FunctionRow* find_row(int function) {
  for (const FunctionRow& row : kFunctions)
    if (function >= row.first && function <= row.last) return &row;
  return nullptr;
}

// Language texts of the chooser frames, in the order of FunctionGroup.
constexpr int kGroupCaptionTexts[kFunctionGroupCount] = {20, 26, 593, 489, 380, 728, 222};

}  // namespace

std::string funktion_2_cmb(const Project& project, const LanguageTable& texts, int function) {
  const FunctionRow* row = find_row(function);
  if (row == nullptr) return {};
  return compose_name(row->name, function - row->first, texts, &project);
}

std::string function_option_caption(const Project& project, const LanguageTable& texts,
                                    int function) {
  return function == 0 ? texts.text(136) : funktion_2_cmb(project, texts, function);
}

std::optional<int> function_sound_slot(int function) {
  const FunctionRow* row = find_row(function);
  if (row == nullptr) return std::nullopt;
  for (const NamePiece& piece : row->name)
    if (piece.kind == PieceKind::SoundFile) return piece.number + function - row->first;
  return std::nullopt;
}

std::string funktion_tooltip(const Project& project, int function) {
  std::optional<int> slot = function_sound_slot(function);
  return slot ? file_name_part(project.slot(*slot).fileName) : std::string();
}

FunctionGroup function_group(int function) {
  const FunctionRow* row = find_row(function);
  return row == nullptr ? FunctionGroup::Hidden : row->group;
}

int function_group_caption_text(FunctionGroup group) {
  int index = static_cast<int>(group);
  return index < kFunctionGroupCount ? kGroupCaptionTexts[index] : 0;
}

bool function_allows_memory(int function) {
  const FunctionRow* row = find_row(function);
  return row == nullptr || row->allowsMemory;
}

int convert_funktion(int function) {
  return renumbered_function(function);
}

}  // namespace sonarik
