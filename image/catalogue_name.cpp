#include "image/catalogue_name.h"

#include "core/language_table.h"
#include "core/paths.h"
#include "core/project.h"
#include "core/text.h"

namespace sonarik {
namespace {

// An added detail in parentheses, or nothing when there is no detail to show.
std::string parenthesised(const std::string& detail) {
  return detail.empty() ? std::string() : " (" + detail + ")";
}

std::string sound_file_detail(const Project* project, int slot) {
  if (project == nullptr || slot < 1 || slot > kSlotCount) return {};
  return parenthesised(file_name_part(project->slot(slot).fileName));
}

std::string output_remark_detail(const Project* project, int output) {
  if (project == nullptr || output < 1 || output > kOutputCount) return {};
  return parenthesised(project->outputRemarks[output - 1]);
}

std::string piece_text(const NamePiece& piece, int offset, const LanguageTable& texts,
                       const Project* project) {
  switch (piece.kind) {
    case PieceKind::None:
      return {};
    case PieceKind::Text:
      return texts.text(piece.number);
    case PieceKind::TextRun:
      return texts.text(piece.number + offset);
    case PieceKind::Literal:
      return std::string(piece.literal);
    case PieceKind::Counter:
      return std::to_string(piece.number + offset);
    case PieceKind::Substituted:
      return replace_all(texts.text(piece.number), piece.literal,
                         std::to_string(piece.base + offset));
    case PieceKind::SoundFile:
      return sound_file_detail(project, piece.number + offset);
    case PieceKind::OutputRemark:
      return output_remark_detail(project, piece.number + offset);
  }
  return {};
}

}  // namespace

std::string compose_name(const NamePieces& pieces, int offset, const LanguageTable& texts,
                         const Project* project) {
  std::string name;
  for (const NamePiece& piece : pieces) name += piece_text(piece, offset, texts, project);
  return name;
}

}  // namespace sonarik
