#include "core/profile.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <vector>

#include "core/text.h"

namespace sonarik {
namespace {

// Upper-cases the ASCII letters of a name in place, eight bytes at a time: a project's names
// are thousands of bytes. Bytes of 0x80 and above stay as they are.
void upper_case_in_place(char* name, size_t size, const char* bufferEnd) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full, kHigh = 0x8080808080808080ull;
  size_t at = 0;
  const auto case_bits = [](uint64_t word) {
    const uint64_t seven = word & kLow7;
    const uint64_t fromA = seven + 0x1F1F1F1F1F1F1F1Full;  // high bit: 'a' or above
    const uint64_t pastZ = seven + 0x0505050505050505ull;  // high bit: above 'z'
    return (fromA & ~pastZ & ~word & kHigh) >> 2;          // 0x20, the case bit of each letter
  };
  for (; at + 8 <= size; at += 8) {
    uint64_t word;
    std::memcpy(&word, name + at, 8);
    word ^= case_bits(word);
    std::memcpy(name + at, &word, 8);
  }
  // Most names are shorter than eight bytes: when the buffer goes on, the rest is one word too,
  // of which only the name's own bytes change (the first in memory are the low ones).
  if (std::endian::native == std::endian::little && at < size && name + at + 8 <= bufferEnd) {
    uint64_t word;
    std::memcpy(&word, name + at, 8);
    word ^= case_bits(word) & ((uint64_t{1} << (8 * (size - at))) - 1);
    std::memcpy(name + at, &word, 8);
    return;
  }
  for (; at < size; ++at)
    if (name[at] >= 'a' && name[at] <= 'z') name[at] = static_cast<char>(name[at] - 'a' + 'A');
}

std::string_view profile_value_view(std::string_view raw) {
  std::string_view value = trimmed(raw);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = std::string_view(value.data() + 1, value.size() - 2);
  return value;
}

// The first `limit` characters, without the bounds check of substr: thousands per load.
std::string_view cut(std::string_view text, size_t limit) {
  return std::string_view(text.data(), std::min(text.size(), limit));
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

// Every name of the profile, sections and keys alike, sits in one open-addressing table: a key is
// found by its section's number and its upper-case name. A project has thousands of keys, read
// on every load; one flat table costs a fraction of a map of maps with a node per key.
struct Profile::Storage {
  static constexpr uint32_t kNone = UINT32_MAX;  // no such name; also the group of the sections

  struct Name {
    std::string_view name;   // upper case, a view into `text`
    std::string_view value;  // as written after "="; empty for a section
    uint32_t group;          // kNone for a section; a key: the position of its section
    uint32_t hash;
  };

  // The names are upper-cased in place in this copy; the values keep their case.
  std::string text;
  std::vector<Name> names;  // the first of each name, in the order of the text
  // A position in `names` plus one, 0 when free; at most half full. Cleared by memset: a vector
  // would clear it entry by entry, and the sanitizer builds count every step of that.
  std::unique_ptr<uint32_t[]> slots;
  size_t slotCount = 0;
  uint32_t sectionCount = 0;

  static uint32_t hash_of(uint32_t group, std::string_view name) {
    const uint64_t h =
        std::hash<std::string_view>{}(name) ^ ((group + 1ull) * 0x9E3779B97F4A7C15ull);
    return static_cast<uint32_t>(h ^ (h >> 32));
  }

  // The position of the name in `names`, or kNone.
  uint32_t find(uint32_t group, std::string_view name, uint32_t hash) const {
    const size_t mask = slotCount - 1;
    for (size_t i = hash & mask; slots[i] != 0; i = (i + 1) & mask) {
      const Name& n = names[slots[i] - 1];
      if (n.hash == hash && n.group == group && n.name == name) return slots[i] - 1;
    }
    return kNone;
  }

  // Finds a name as a reader asks for it: nearly always in upper case already, so it is tried
  // as given first and upper-cased only when that misses.
  uint32_t find(uint32_t group, std::string_view name) const {
    if (slotCount == 0) return kNone;
    name = trimmed(name);
    const uint32_t found = find(group, name, hash_of(group, name));
    // A missing key is asked for by the thousand in a sparse file: no copy when it has no
    // lower-case letter to change.
    const bool lowerCase = std::any_of(
        name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c - 'a') < 26; });
    if (found != kNone || !lowerCase) return found;
    std::string upper(name);
    upper_case_in_place(upper.data(), upper.size(), upper.data() + upper.size());
    return find(group, upper, hash_of(group, upper));
  }

  // Readers mostly ask a section's keys in the order the file has them: the name after the last
  // one found is tried first, without hashing. `names` holds only the first of each name, so a
  // match there is the one a lookup finds.
  uint32_t find_next(uint32_t group, std::string_view name, uint32_t& next) const {
    if (next < names.size() && names[next].group == group && names[next].name == name)
      return next++;
    const uint32_t found = find(group, name);
    if (found != kNone) next = found + 1;
    return found;
  }

  // Adds a name unless its group has it already (the first one wins); returns its position.
  uint32_t add(uint32_t group, std::string_view name, std::string_view value) {
    const uint32_t hash = hash_of(group, name);
    if (const uint32_t found = find(group, name, hash); found != kNone) return found;
    const auto position = static_cast<uint32_t>(names.size());
    names.push_back({name, value, group, hash});
    if (group == kNone) ++sectionCount;
    if (names.size() * 2 > slotCount)
      rehash(slotCount * 2);
    else
      place(position);
    return position;
  }

  void place(uint32_t position) {
    const size_t mask = slotCount - 1;
    size_t i = names[position].hash & mask;
    while (slots[i] != 0) i = (i + 1) & mask;
    slots[i] = position + 1;
  }

  void rehash(size_t size) {
    slots.reset(new uint32_t[size]);
    std::memset(slots.get(), 0, size * sizeof(uint32_t));
    slotCount = size;
    for (uint32_t position = 0; position < names.size(); ++position) place(position);
  }
};

std::string profile_value(std::string_view raw) {
  return std::string(profile_value_view(raw));
}

Profile Profile::parse(std::string_view input) {
  Profile profile;
  auto storage = std::make_shared<Storage>();
  storage->text = input;
  // A project's lines are some 14 bytes: room for its names up front, so neither grows while a
  // project is read. A huge text of few lines does not reserve for lines it lacks.
  const size_t expected = std::min<size_t>(input.size() / 10 + 16, 1u << 16);
  storage->names.reserve(expected);
  storage->rehash(std::bit_ceil(expected * 2));
  char* const base = storage->text.data();
  const std::string_view text = storage->text;
  // Names are compared in upper case; the text's bytes of a name serve nothing else.
  const char* const bufferEnd = base + input.size();
  const auto upper_name = [base, bufferEnd](std::string_view name) {
    upper_case_in_place(base + (name.data() - base), name.size(), bufferEnd);
    return name;
  };
  uint32_t current = Storage::kNone;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t end = line_end(text, pos);
    // Views are cut by hand from positions known to lie in the text: no bounds checks per line.
    const std::string_view line = trimmed(std::string_view(text.data() + pos, end - pos));
    pos = end + 1;
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++pos;
    if (line.empty()) continue;
    if (line[0] == '[') {
      const size_t close = line.find(']');
      const std::string_view name = trimmed(
          std::string_view(line.data() + 1, (close == line.npos ? line.size() : close) - 1));
      // A later section of the same name adds to the first; the first key of a name wins.
      current = storage->add(Storage::kNone, upper_name(name), {});
      continue;
    }
    const size_t equals = line.find('=');
    if (current == Storage::kNone || equals == line.npos) continue;
    storage->add(current, upper_name(trimmed(std::string_view(line.data(), equals))),
                 std::string_view(line.data() + equals + 1, line.size() - equals - 1));
  }
  profile.storage_ = std::move(storage);
  return profile;
}

bool Profile::empty() const {
  return !storage_ || storage_->sectionCount == 0;
}

Profile::Section Profile::section(std::string_view name) const {
  Section section;
  if (!storage_) return section;
  if (const uint32_t found = storage_->find(Storage::kNone, name); found != Storage::kNone) {
    section.storage_ = storage_.get();
    section.id_ = found;
    section.next_ = found + 1;
  }
  return section;
}

bool Profile::Section::has_key(std::string_view key) const {
  return storage_ && storage_->find_next(id_, key, next_) != Storage::kNone;
}

std::string_view Profile::Section::value_view(std::string_view key, size_t limit) const {
  if (!storage_) return {};
  const uint32_t found = storage_->find_next(id_, key, next_);
  return found == Storage::kNone ? std::string_view()
                                 : cut(profile_value_view(storage_->names[found].value), limit);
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
