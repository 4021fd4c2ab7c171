#include "core/profile.h"

#include "core/text.h"

namespace sonarik {

std::string profile_value(std::string_view raw) {
  std::string value = trim(raw);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return value;
}

Profile Profile::parse(std::string_view text) {
  Profile profile;
  Keys* current = nullptr;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string line = trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++pos;
    if (line.empty()) continue;
    if (line.front() == '[') {
      size_t close = line.find(']');
      std::string name = to_upper_ascii(
          trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1)));
      current = &profile.sections_.try_emplace(std::move(name)).first->second;
      continue;
    }
    size_t equals = line.find('=');
    if (!current || equals == std::string::npos) continue;
    current->try_emplace(to_upper_ascii(trim(line.substr(0, equals))), line.substr(equals + 1));
  }
  return profile;
}

bool Profile::has_key(std::string_view section, std::string_view key) const {
  auto s = sections_.find(to_upper_ascii(trim(section)));
  return s != sections_.end() && s->second.count(to_upper_ascii(trim(key))) > 0;
}

std::string Profile::value(std::string_view section, std::string_view key, size_t limit) const {
  auto s = sections_.find(to_upper_ascii(trim(section)));
  if (s == sections_.end()) return {};
  auto k = s->second.find(to_upper_ascii(trim(key)));
  if (k == s->second.end()) return {};
  std::string value = profile_value(k->second);
  if (value.size() > limit) value.resize(limit);
  return value;
}

}  // namespace sonarik
