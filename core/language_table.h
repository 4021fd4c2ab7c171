// The numbered texts of the chosen language.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace sonarik {

class LanguageTable {
 public:
  static constexpr int kTextCount = 781;

  // The text of number n, empty when no file named it (or n is outside 0..780).
  const std::string& text(int n) const;
  void set(int n, std::string text);

  // Reads a language file's content (Windows-1252, one "N=text" per line) over the table:
  // entries the file names are replaced, all others stay as they were.
  void merge(std::string_view fileBytes);

  // A table in which text n reads "<n>", so tests can check composed messages exactly.
  static LanguageTable numbered();

 private:
  std::array<std::string, kTextCount> texts_;
};

// Steps 1 and 2 of loading a language: the language falls back to "English" when its file is
// missing; then its file is merged into the table. Returns the language actually used.
std::string load_language(LanguageTable& table, const std::string& programFolder,
                          const std::string& language);

}  // namespace sonarik
