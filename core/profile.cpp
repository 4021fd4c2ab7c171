#include "core/profile.h"

#include <array>
#include <cstring>

#include "core/text.h"

namespace sonarik {
namespace {

// ASCII letters upper-cased by a table: names are compared as their upper-case bytes.
constexpr std::array<char, 256> kUpper = [] {
  std::array<char, 256> table{};
  for (int c = 0; c < 256; ++c)
    table[c] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return table;
}();

// Appends the upper-case form of `name` to `out` and returns a view of it.
std::string_view append_upper(std::string& out, std::string_view name) {
  const size_t start = out.size();
  out.resize(start + name.size());
  char* to = out.data() + start;
  for (char c : name) *to++ = kUpper[static_cast<unsigned char>(c)];
  return std::string_view(out.data() + start, name.size());
}

// Finds `name` among upper-case names. Callers nearly always ask in upper case already, so the
// name is tried as given first and upper-cased only when that misses.
template <typename Map>
auto find_name(const Map& map, std::string_view name) {
  name = trimmed(name);
  auto found = map.find(name);
  if (found != map.end()) return found;
  std::string upper(name);
  bool changed = false;
  for (char& c : upper) {
    const char u = kUpper[static_cast<unsigned char>(c)];
    changed |= u != c;
    c = u;
  }
  return changed ? map.find(std::string_view(upper)) : found;
}

std::string_view profile_value_view(std::string_view raw) {
  std::string_view value = trimmed(raw);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return value;
}

// The end of the line that starts at `pos`: the first CR or LF, or the text's end.
size_t line_end(std::string_view text, size_t pos) {
  const char* begin = text.data() + pos;
  const size_t rest = text.size() - pos;
  const void* lf = std::memchr(begin, '\n', rest);
  const size_t lfAt = lf ? static_cast<size_t>(static_cast<const char*>(lf) - begin) : rest;
  const void* cr = std::memchr(begin, '\r', lfAt);
  return pos + (cr ? static_cast<size_t>(static_cast<const char*>(cr) - begin) : lfAt);
}

}  // namespace

std::string profile_value(std::string_view raw) {
  return std::string(profile_value_view(raw));
}

Profile Profile::parse(std::string_view input) {
  Profile profile;
  auto storage = std::make_shared<Storage>();
  storage->text = input;
  storage->upperNames.reserve(input.size());  // names never exceed the text they come from
  const std::string_view text = storage->text;
  auto& sections = storage->sections;
  Keys* current = nullptr;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t end = line_end(text, pos);
    const std::string_view line = trimmed(text.substr(pos, end - pos));
    pos = end + 1;
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++pos;
    if (line.empty()) continue;
    if (line.front() == '[') {
      const size_t close = line.find(']');
      const std::string_view name = trimmed(line.substr(1, close == line.npos ? close : close - 1));
      // A later section of the same name adds to the first; the first key of a name wins.
      current = &sections.try_emplace(append_upper(storage->upperNames, name)).first->second;
      continue;
    }
    const size_t equals = line.find('=');
    if (!current || equals == line.npos) continue;
    const std::string_view key = append_upper(storage->upperNames, trimmed(line.substr(0, equals)));
    current->try_emplace(key, line.substr(equals + 1));
  }
  profile.storage_ = std::move(storage);
  return profile;
}

Profile::Section Profile::section(std::string_view name) const {
  Section section;
  if (!storage_) return section;
  const auto& sections = storage_->sections;
  if (const auto found = find_name(sections, name); found != sections.end())
    section.keys_ = &found->second;
  return section;
}

bool Profile::Section::has_key(std::string_view key) const {
  return keys_ && find_name(*keys_, key) != keys_->end();
}

std::string_view Profile::Section::value_view(std::string_view key, size_t limit) const {
  if (!keys_) return {};
  const auto found = find_name(*keys_, key);
  return found == keys_->end() ? std::string_view()
                               : profile_value_view(found->second).substr(0, limit);
}

std::string Profile::Section::value(std::string_view key, size_t limit) const {
  return std::string(value_view(key, limit));
}

bool Profile::has_key(std::string_view section, std::string_view key) const {
  return this->section(section).has_key(key);
}

std::string Profile::value(std::string_view section, std::string_view key, size_t limit) const {
  return this->section(section).value(key, limit);
}

}  // namespace sonarik
