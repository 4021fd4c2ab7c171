// A profile (INI) text parsed once, then looked up by section and key: names match without
// regard to case, values are trimmed and lose one pair of enclosing quotes. The first section
// and the first key of a name win, as with the system's profile services.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sonarik {

inline constexpr size_t kProfileValueLimit = 299;
inline constexpr size_t kProfileLongValueLimit = 65534;

class Profile {
 public:
  // `text` is the file as read (the loader parses the single-byte bytes, so the cuts count
  // characters exactly); values come back in the same encoding. Line ends may be CR LF, LF or CR.
  static Profile parse(std::string_view text);

  bool has_key(std::string_view section, std::string_view key) const;
  // The value by the profile rules, cut to `limit` characters; empty when missing.
  std::string value(std::string_view section, std::string_view key,
                    size_t limit = kProfileValueLimit) const;
  bool empty() const { return sections_.empty(); }

 private:
  using Keys = std::unordered_map<std::string, std::string>;  // upper-case key -> raw value
  std::unordered_map<std::string, Keys> sections_;            // upper-case section -> keys
};

// Value rules shared by every profile reader: trim blanks, drop one pair of matching quotes.
std::string profile_value(std::string_view raw);

}  // namespace sonarik
