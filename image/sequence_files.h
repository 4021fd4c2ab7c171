// The sequence text files of the editors' popup menus: one output, function or servo sequence as
// a small Windows-1252 text file. Line 1 ends in CR LF, every other line in a lone CR, and every
// value is followed by a TAB, also the last one of a line.
//
// Import is all or nothing: a file that does not follow its format (a missing or extra line, a
// value that is not a number or does not fit its byte, a heading without an output number) is
// refused with a message and the project stays as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/language_table.h"
#include "core/project.h"
#include "core/session.h"

namespace sonarik {

enum class SequenceKind { Output, Function, Servo };

// "output", "function", "servo" (the command line's names).
std::optional<SequenceKind> sequence_kind_named(std::string_view name);
// How many sequences of the kind there are: 8 output, 8 function, 2 servo (numbered from 1).
int sequence_count(SequenceKind kind);
// Default extension of the file dialogs ("a_seq", "f_seq", "s_seq") and the language text of
// their filter (280, 628, 467).
const char* sequence_file_extension(SequenceKind kind);
int sequence_file_filter_text(SequenceKind kind);

// The file of sequence `index` (1..8, or servo 1..2) as bytes. The output file holds the grid's
// texts, so its durations carry the user's decimal mark and its headings the language's words.
std::string sequence_file_bytes(const Project& project, SequenceKind kind, int index,
                                const LanguageTable& texts, char decimalMark);

// Reads a file's bytes into sequence `index`. True when it was imported; false when the file does
// not follow its format, with `problem` saying where and the project unchanged.
bool read_sequence_file(Project& project, SequenceKind kind, int index, std::string_view bytes,
                        std::string& problem);

// Export to `path`: refused with the folder warning when the folder is read-only (unless the path
// names the Desktop, which the module's tool always let through); an existing file is replaced.
// Sets `sequenceDir` to the file's folder. True when the file was written.
bool export_sequence_file(const Project& project, Session& session, SequenceKind kind, int index,
                          const std::string& path);
// Import from `path`: a refused file is reported through the Host. Sets `sequenceDir` to the
// file's folder; an import marks the project changed. True when it imported.
bool import_sequence_file(Project& project, Session& session, SequenceKind kind, int index,
                          const std::string& path);

// The menu commands: the save or open dialog in `sequenceDir` first; a cancelled dialog ends them.
bool command_export_sequence(const Project& project, Session& session, SequenceKind kind,
                             int index);
bool command_import_sequence(Project& project, Session& session, SequenceKind kind, int index);

}  // namespace sonarik
