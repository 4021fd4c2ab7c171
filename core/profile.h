// A profile (INI) text parsed once, then looked up by section and key: names match without
// regard to case, values are trimmed and lose one pair of enclosing quotes. The first section
// and the first key of a name win, as with the system's profile services.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace sonarik {

inline constexpr size_t kProfileValueLimit = 299;
inline constexpr size_t kProfileLongValueLimit = 65534;

class Profile {
  // Names and values are views into the profile's own copy of the text; see profile.cpp.
  struct Storage;

 public:
  // `text` is the file as read (the loader parses the single-byte bytes, so the cuts count
  // characters exactly); values come back in the same encoding. Line ends may be CR LF, LF or CR.
  static Profile parse(std::string_view text);

  // The keys of one section, for a reader that asks many of them: the section is found once.
  class Section {
   public:
    bool has_key(std::string_view key) const;
    std::string value(std::string_view key, size_t limit = kProfileValueLimit) const;
    // The same value as a view into the profile, valid as long as the profile lives.
    std::string_view value_view(std::string_view key, size_t limit = kProfileValueLimit) const;
    // A reader of a whole section in the order a file of ours has it: when the section's first
    // lines are exactly `keys` (distinct, in upper case) in that order, their values (cut to
    // kProfileValueLimit) go to `values` and the answer is true, with no lookup at all; the
    // values are then those value_view would give. Otherwise false, and `values` is undefined.
    bool read_in_order(const std::string_view* keys, size_t count, std::string_view* values) const;
    // Whether the profile has the section at all.
    bool found() const { return storage_ != nullptr; }

   private:
    friend class Profile;
    Storage* storage_ = nullptr;
    uint32_t id_ = 0;            // the section's position among the names
    mutable uint32_t next_ = 0;  // the name to try first: the one after the last found
  };
  Section section(std::string_view name) const;

  bool has_key(std::string_view section, std::string_view key) const;
  // The value by the profile rules, cut to `limit` characters; empty when missing.
  std::string value(std::string_view section, std::string_view key,
                    size_t limit = kProfileValueLimit) const;
  bool empty() const;

 private:
  std::shared_ptr<Storage> storage_;  // shared by copies, so their views stay valid
};

// Value rules shared by every profile reader: trim blanks, drop one pair of matching quotes.
std::string profile_value(std::string_view raw);

}  // namespace sonarik
