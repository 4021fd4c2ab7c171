// Names of catalogue entries (functions, output types) are made of numbered language texts and
// fixed pieces. A catalogue row lists its pieces once for a run of consecutive numbers; the
// member's offset in the run picks the text, counter or digit that differs between members.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace sonarik {

class LanguageTable;
struct Project;

enum class PieceKind {
  None,          // unused place in a row
  Text,          // language text `number`
  TextRun,       // language text `number` + offset
  Literal,       // the fixed text `literal`
  Counter,       // the decimal number `number` + offset
  Substituted,   // language text `number`, every `literal` replaced by the digit of `base` + offset
  SoundFile,     // " (file name)" of sound slot `number` + offset, nothing while it has no file
  OutputRemark,  // " (remark)" of output `number` + offset (1..16), nothing while it has none
};

struct NamePiece {
  PieceKind kind = PieceKind::None;
  int number = 0;
  std::string_view literal;
  int base = 0;
};

inline constexpr int kMaxNamePieces = 5;
using NamePieces = std::array<NamePiece, kMaxNamePieces>;

constexpr NamePiece text(int number) {
  return {PieceKind::Text, number, {}, 0};
}
constexpr NamePiece text_run(int first) {
  return {PieceKind::TextRun, first, {}, 0};
}
constexpr NamePiece literal(std::string_view piece) {
  return {PieceKind::Literal, 0, piece, 0};
}
constexpr NamePiece counter(int first) {
  return {PieceKind::Counter, first, {}, 0};
}
constexpr NamePiece substituted(int number, std::string_view placeholder, int firstDigit) {
  return {PieceKind::Substituted, number, placeholder, firstDigit};
}
constexpr NamePiece sound_file(int firstSlot) {
  return {PieceKind::SoundFile, firstSlot, {}, 0};
}
constexpr NamePiece output_remark(int firstOutput) {
  return {PieceKind::OutputRemark, firstOutput, {}, 0};
}

inline constexpr NamePiece kBlank = literal(" ");

// Joins the pieces for the member at `offset` of its run. `project` supplies the sound files and
// output remarks; without one those pieces add nothing.
std::string compose_name(const NamePieces& pieces, int offset, const LanguageTable& texts,
                         const Project* project);

}  // namespace sonarik
