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

// Every name of the profile, sections and keys alike, is found through one open-addressing table
// by its section's number and its upper-case name. Sections enter it as the text is parsed; the
// keys of a section only when a reader first looks one of them up. A reader that takes a
// section's lines in their order (read_in_order) never pays for hashing them: a project has
// thousands of keys, read on every load.
// Not for readers on several threads at once: a lookup may build a section's part of the table.
struct Profile::Storage {
  static constexpr uint32_t kNone = UINT32_MAX;  // no such name; also the group of the sections

  struct Name {
    std::string_view name;   // upper case, a view into `text`
    std::string_view value;  // as written after "="; empty for a section
    uint32_t group;          // kNone for a section; a key: the position of its section
    uint32_t hash = 0;       // set once the name is in the table
    // A key: the next key of its section in the text. A section: its first key.
    uint32_t next = kNone;
    uint32_t last = kNone;  // a section: its last key so far
    // A key: the first of its name in its section (set when the section is indexed). A
    // section: its keys are in the table.
    bool indexed = false;
  };

  // The names are upper-cased in place in this copy; the values keep their case.
  std::string text;
  std::vector<Name> names;  // every section (the first of each name) and every key, in order
  // A position in `names` plus one, 0 when free; at most half full. Cleared by memset: a vector
  // would clear it entry by entry, and the sanitizer builds count every step of that.
  std::unique_ptr<uint32_t[]> slots;
  size_t slotCount = 0;
  size_t placed = 0;
  uint32_t sectionCount = 0;

  static uint32_t hash_of(uint32_t group, std::string_view name) {
    const uint64_t h =
        std::hash<std::string_view>{}(name) ^ ((group + 1ull) * 0x9E3779B97F4A7C15ull);
    return static_cast<uint32_t>(h ^ (h >> 32));
  }

  // The position of the name in `names`, or kNone; the group must be indexed.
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
  uint32_t find(uint32_t group, std::string_view name) {
    if (slotCount == 0) return kNone;
    if (group != kNone) index_keys(group);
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

  // Readers mostly ask a section's keys in the order the file has them: the key after the last
  // one found is tried first, without hashing, when it is the first of its name.
  uint32_t find_next(uint32_t group, std::string_view name, uint32_t& next) {
    index_keys(group);
    if (next != kNone && names[next].indexed && names[next].name == name) {
      const uint32_t found = next;
      next = names[found].next;
      return found;
    }
    const uint32_t found = find(group, name);
    if (found != kNone) next = names[found].next;
    return found;
  }

  // A section; a later one of the same name adds its keys to the first.
  uint32_t add_section(std::string_view name) {
    const uint32_t hash = hash_of(kNone, name);
    if (const uint32_t found = find(kNone, name, hash); found != kNone) return found;
    const auto position = static_cast<uint32_t>(names.size());
    names.push_back({name, {}, kNone, hash});
    ++sectionCount;
    place(position);
    return position;
  }

  void add_key(uint32_t group, std::string_view name, std::string_view value) {
    const auto position = static_cast<uint32_t>(names.size());
    names.push_back({name, value, group});
    Name& section = names[group];
    (section.next == kNone ? section.next : names[section.last].next) = position;
    section.last = position;
  }

  // Puts the section's keys into the table; of several keys of a name the first wins.
  void index_keys(uint32_t group) {
    Name& section = names[group];
    if (section.indexed) return;
    section.indexed = true;
    for (uint32_t key = section.next; key != kNone; key = names[key].next) {
      Name& n = names[key];
      n.hash = hash_of(group, n.name);
      if (find(group, n.name, n.hash) != kNone) continue;
      n.indexed = true;
      place(key);
    }
  }

  void place(uint32_t position) {
    if ((placed + 1) * 2 > slotCount) rehash(slotCount * 2);
    const size_t mask = slotCount - 1;
    size_t i = names[position].hash & mask;
    while (slots[i] != 0) i = (i + 1) & mask;
    slots[i] = position + 1;
    ++placed;
  }

  void rehash(size_t size) {
    const std::unique_ptr<uint32_t[]> old = std::move(slots);
    const size_t oldCount = slotCount;
    slots.reset(new uint32_t[size]);
    std::memset(slots.get(), 0, size * sizeof(uint32_t));
    slotCount = size;
    const size_t mask = size - 1;
    for (size_t j = 0; j < oldCount; ++j)
      if (const uint32_t entry = old[j]; entry != 0) {
        size_t i = names[entry - 1].hash & mask;
        while (slots[i] != 0) i = (i + 1) & mask;
        slots[i] = entry;
      }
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
  storage->rehash(256);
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
      current = storage->add_section(upper_name(name));
      continue;
    }
    const size_t equals = line.find('=');
    if (current == Storage::kNone || equals == line.npos) continue;
    storage->add_key(current, upper_name(trimmed(std::string_view(line.data(), equals))),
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
    section.next_ = storage_->names[found].next;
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

bool Profile::Section::read_in_order(const std::string_view* keys, size_t count,
                                     std::string_view* values) const {
  if (!storage_) return false;
  const std::vector<Storage::Name>& names = storage_->names;
  uint32_t at = names[id_].next;
  // Each key matched is the section's k-th line and the keys before it differ from it, so it
  // is the first of its name: the one a lookup gives.
  for (size_t k = 0; k < count; ++k) {
    if (at == Storage::kNone || names[at].name != keys[k]) return false;
    values[k] = cut(profile_value_view(names[at].value), kProfileValueLimit);
    at = names[at].next;
  }
  return true;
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
