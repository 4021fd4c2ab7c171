// A profile (INI) text parsed once, then looked up by section and key: names match without
// regard to case, values are trimmed and lose one pair of enclosing quotes. The first section
// and the first key of a name win, as with the system's profile services.
#pragma once

#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <unordered_map>

namespace sonarik {

inline constexpr size_t kProfileValueLimit = 299;
inline constexpr size_t kProfileLongValueLimit = 65534;

class Profile {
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

   private:
    friend class Profile;
    const std::pmr::unordered_map<std::string_view, std::string_view>* keys_ = nullptr;
  };
  Section section(std::string_view name) const;

  bool has_key(std::string_view section, std::string_view key) const;
  // The value by the profile rules, cut to `limit` characters; empty when missing.
  std::string value(std::string_view section, std::string_view key,
                    size_t limit = kProfileValueLimit) const;
  bool empty() const { return !storage_ || storage_->sections.empty(); }

 private:
  // A project is read with thousands of lookups: names and values are views into the text and
  // into one upper-case copy of the names, so neither parsing nor a lookup copies a string.
  using Keys = std::pmr::unordered_map<std::string_view, std::string_view>;  // key -> raw value

  // The maps' nodes come from one arena that lives with the text: a project has thousands of
  // keys, and allocating each node alone cost more than finding it.
  struct Storage {
    std::string text;
    std::string upperNames;  // reserved up front: the views into it never move
    std::pmr::monotonic_buffer_resource arena;
    std::pmr::unordered_map<std::string_view, Keys> sections{&arena};  // upper-case name -> keys
  };
  std::shared_ptr<const Storage> storage_;  // shared by copies, so their views stay valid
};

// Value rules shared by every profile reader: trim blanks, drop one pair of matching quotes.
std::string profile_value(std::string_view raw);

}  // namespace sonarik
