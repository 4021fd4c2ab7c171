// The numbered texts of the chosen language.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace sonarik {

class LanguageTable {
 public:
  // Texts 0..780 are the classic numbering that every language file shares. Texts of features
  // added since live in their own range, so a classic file never collides with them.
  static constexpr int kTextCount = 781;
  static constexpr int kOwnFirst = 1000;
  static constexpr int kOwnLast = 2999;

  // Whether the table has room for text n.
  static constexpr bool holds(int n) {
    return (n >= 0 && n < kTextCount) || (n >= kOwnFirst && n <= kOwnLast);
  }

  // The text of number n, empty when no file named it (or the table has no room for n).
  const std::string& text(int n) const;
  void set(int n, std::string text);

  // Reads a language file's content (Windows-1252, one "N=text" per line) over the table:
  // entries the file names are replaced, all others stay as they were.
  void merge(std::string_view fileBytes);

  // A table in which text n reads "<n>", so tests can check composed messages exactly.
  static LanguageTable numbered();

 private:
  static constexpr int slot(int n) { return n < kTextCount ? n : kTextCount + n - kOwnFirst; }

  std::array<std::string, kTextCount + kOwnLast - kOwnFirst + 1> texts_;
};

// Steps 1 and 2 of loading a language: the language falls back to "English" when its file is
// missing; then its file is merged into the table. Returns the language actually used.
std::string load_language(LanguageTable& table, const std::string& programFolder,
                          const std::string& language);

}  // namespace sonarik
