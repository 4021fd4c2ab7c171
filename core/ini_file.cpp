#include "core/ini_file.h"

#include <filesystem>
#include <system_error>

#include "core/atomic_file.h"
#include "core/codepage.h"
#include "core/file_io.h"
#include "core/text.h"

namespace sonarik {
namespace {

std::vector<std::string> split_lines(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = bytes.size();
    lines.emplace_back(bytes.substr(pos, end - pos));
    pos = end + 1;
    if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n') ++pos;
  }
  return lines;
}

std::string section_name(std::string_view trimmedLine) {
  size_t close = trimmedLine.find(']');
  std::string_view inner =
      trimmedLine.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
  return to_upper_ascii(trim(inner));
}

std::string key_name(std::string_view name) {
  return to_upper_ascii(trim(name));
}

std::string single_line_value(std::string_view utf8) {
  return utf8_to_cp1252(utf8.substr(0, utf8.find_first_of(std::string_view("\r\n\0", 3))));
}

}  // namespace

IniFile IniFile::from_bytes(std::string_view bytes) {
  IniFile ini;
  for (std::string& text : split_lines(bytes))
    ini.lines_.push_back(Line{std::move(text), Kind::Other, {}});
  ini.classify_all();
  return ini;
}

bool IniFile::load(const std::string& path) {
  std::string bytes;
  bool read = read_file_bytes(path, bytes);
  *this = from_bytes(bytes);
  path_ = path;
  if (read) return true;
  std::error_code error;
  bool exists = std::filesystem::exists(path, error);
  unreadable_ = exists || error;
  return !unreadable_;
}

// The same line rules as Profile::parse, so set() changes the line that value() reads: lines are
// trimmed, "[" opens a section, a line with "=" inside a section is a key.
void IniFile::classify_all() {
  bool inSection = false;
  for (Line& line : lines_) {
    std::string trimmed = trim(line.text);
    line.kind = Kind::Other;
    line.name.clear();
    if (trimmed.empty()) continue;
    if (trimmed.front() == '[') {
      line.kind = Kind::Section;
      line.name = section_name(trimmed);
      inSection = true;
      continue;
    }
    size_t equals = trimmed.find('=');
    if (!inSection || equals == std::string::npos) continue;
    line.kind = Kind::Key;
    line.name = key_name(std::string_view(trimmed).substr(0, equals));
  }
  profile_.reset();
}

const Profile& IniFile::profile() const {
  if (!profile_) profile_ = Profile::parse(bytes());
  return *profile_;
}

bool IniFile::has_key(std::string_view section, std::string_view key) const {
  return profile().has_key(section, key);
}

std::string IniFile::value(std::string_view section, std::string_view key, size_t limit) const {
  return cp1252_to_utf8(profile().value(section, key, limit));
}

void IniFile::set(std::string_view section, std::string_view key, std::string_view value) {
  const std::string wantedSection = key_name(section);
  const std::string wantedKey = key_name(key);
  const std::string text = single_line_value(value);
  profile_.reset();

  // The first key of the name in any section of the name is the one the profile rules read.
  bool inWanted = false;
  bool inFirstWanted = false;
  bool sawWanted = false;
  size_t endOfFirstWanted = 0;  // index after the last non-blank line of the first such section
  for (size_t i = 0; i < lines_.size(); ++i) {
    Line& line = lines_[i];
    if (line.kind == Kind::Section) {
      inWanted = line.name == wantedSection;
      inFirstWanted = inWanted && !sawWanted;
      sawWanted = sawWanted || inWanted;
    } else if (line.kind == Kind::Key && inWanted && line.name == wantedKey) {
      line.text = line.text.substr(0, line.text.find('=') + 1) + text;
      return;
    }
    if (inFirstWanted && !trim(line.text).empty()) endOfFirstWanted = i + 1;
  }

  const std::string newKey = utf8_to_cp1252(trim(key)) + "=" + text;
  if (sawWanted) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(endOfFirstWanted),
                  Line{newKey, Kind::Key, wantedKey});
    return;
  }
  lines_.push_back(Line{"[" + utf8_to_cp1252(trim(section)) + "]", Kind::Section, wantedSection});
  lines_.push_back(Line{newKey, Kind::Key, wantedKey});
}

std::string IniFile::bytes() const {
  std::string out;
  for (const Line& line : lines_) {
    out += line.text;
    out += "\r\n";
  }
  return out;
}

bool IniFile::save() const {
  return save_as(path_);
}

bool IniFile::save_as(const std::string& path) const {
  if (unreadable_ && path == path_) return false;
  return !path.empty() && !write_file_atomically(path, bytes());
}

bool write_profile_string(const std::string& path, std::string_view section, std::string_view key,
                          std::string_view value) {
  IniFile ini;
  if (!ini.load(path)) return false;
  ini.set(section, key, value);
  return ini.save();
}

}  // namespace sonarik
