// An editable INI file: the program's own settings file and project files that get single keys
// written. Reading follows the profile rules of core/profile.h; writing changes only the line of
// the key it writes (or adds one), so other sections, keys, comments and blank lines stay as
// they were, as with the system's profile-string services.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/profile.h"

namespace sonarik {

class IniFile {
 public:
  IniFile() = default;
  // The document from bytes already in memory (Windows-1252, any line ends); no file behind it.
  static IniFile from_bytes(std::string_view bytes);

  // Reads the file at `path` and remembers it as the target of save(). A missing file is an
  // empty document (true). False when the file exists but cannot be read; save() then refuses,
  // so content that was never seen is not replaced.
  bool load(const std::string& path);
  const std::string& path() const { return path_; }

  bool has_key(std::string_view section, std::string_view key) const;
  // The value as UTF-8, by the profile rules, cut to `limit` characters of the file's text.
  std::string value(std::string_view section, std::string_view key,
                    size_t limit = kProfileValueLimit) const;

  // Sets one key (value in UTF-8). An existing key keeps its line and its spelling and gets the
  // new value; a missing key is added after the last line of its section; a missing section is
  // added at the end. A value ends at its first line break or NUL: the file has no room for more.
  void set(std::string_view section, std::string_view key, std::string_view value);

  // The document as the file holds it: Windows-1252, every line ended by CR LF.
  std::string bytes() const;
  // Writes bytes() through a temporary file renamed over the target. False when nothing was
  // written (no path, unreadable original, write or rename failed); the old file then stays.
  bool save() const;
  bool save_as(const std::string& path) const;

 private:
  enum class Kind { Other, Section, Key };
  struct Line {
    std::string text;  // as in the file, Windows-1252, without its line end
    Kind kind = Kind::Other;
    std::string name;  // upper-case section or key name, as the profile rules compare them
  };

  void classify_all();
  const Profile& profile() const;

  std::vector<Line> lines_;
  std::string path_;
  bool unreadable_ = false;
  mutable std::optional<Profile> profile_;  // parsed on demand, dropped by set()
};

// One key written like the system's WritePrivateProfileString: read the file, set the key, save.
// A missing file is created. False when the file could not be written.
bool write_profile_string(const std::string& path, std::string_view section, std::string_view key,
                          std::string_view value);

}  // namespace sonarik
