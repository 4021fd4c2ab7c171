#include "core/language_table.h"

#include <utility>

#include "core/codepage.h"
#include "core/file_io.h"
#include "core/paths.h"
#include "core/text.h"

namespace sonarik {
namespace {

const std::string kNoText;

// "N=text": N is the number before the first "=", the text loses every tab. Numbers that the
// table has no room for are skipped, so a damaged file still loads.
void merge_line(LanguageTable& table, std::string_view line) {
  size_t equals = line.find('=');
  if (equals == std::string_view::npos) return;
  long long number = round_half_even(number_rule(line.substr(0, equals)));
  if (number < 0 || number > LanguageTable::kOwnLast || !LanguageTable::holds(int(number))) return;
  std::string text;
  text.reserve(line.size() - equals - 1);
  for (char c : line.substr(equals + 1))
    if (c != '\t') text.push_back(c);
  table.set(static_cast<int>(number), cp1252_to_utf8(text));
}

std::string language_file_path(const std::string& programFolder, const std::string& language) {
  std::string folder =
      programFolder.empty() ? std::string() : with_trailing_separator(programFolder);
  return folder + language + ".lang";
}

// A language name is a file name in the program folder; a name that would reach outside it
// (or that the file system cannot hold) has no file.
bool read_language_file(const std::string& programFolder, const std::string& language,
                        std::string& bytes) {
  if (language.empty() || file_name_part(language) != language ||
      language.find('\0') != std::string::npos)
    return false;
  return read_file_bytes(language_file_path(programFolder, language), bytes);
}

}  // namespace

const std::string& LanguageTable::text(int n) const {
  return holds(n) ? texts_[slot(n)] : kNoText;
}

void LanguageTable::set(int n, std::string text) {
  if (holds(n)) texts_[slot(n)] = std::move(text);
}

void LanguageTable::merge(std::string_view fileBytes) {
  size_t pos = 0;
  while (pos < fileBytes.size()) {
    size_t end = fileBytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = fileBytes.size();
    merge_line(*this, fileBytes.substr(pos, end - pos));
    pos = end + 1;
    if (end + 1 < fileBytes.size() && fileBytes[end] == '\r' && fileBytes[end + 1] == '\n') ++pos;
  }
}

LanguageTable LanguageTable::numbered() {
  LanguageTable table;
  for (int n = 0; n <= kOwnLast; ++n)
    if (holds(n)) table.texts_[slot(n)] = "<" + std::to_string(n) + ">";
  return table;
}

std::string load_language(LanguageTable& table, const std::string& programFolder,
                          const std::string& language) {
  std::string used = language;
  std::string bytes;
  if (!read_language_file(programFolder, used, bytes)) {
    used = "English";
    // Without an English file either, the table keeps what it holds.
    if (!read_language_file(programFolder, used, bytes)) return used;
  }
  table.merge(bytes);
  return used;
}

}  // namespace sonarik
