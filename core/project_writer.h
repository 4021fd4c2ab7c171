// The buffered writer of project files: sections and key lines in the order they are put.
#pragma once

#include <string>
#include <string_view>

namespace sonarik {

class ProjectWriter {
 public:
  // Empties the buffer and forgets the current section.
  void open();
  // Starts `section` when it differs from the current one, then appends key=value with the
  // value's leading and trailing blanks removed.
  bool put(std::string_view section, std::string_view key, std::string_view value);
  // The whole file as UTF-8 text: the buffer followed by one more CR LF.
  std::string text() const { return buffer_ + "\r\n"; }

 private:
  std::string buffer_;
  std::string section_;
  bool hasSection_ = false;
};

}  // namespace sonarik
