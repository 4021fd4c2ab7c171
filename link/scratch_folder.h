// A private folder under the system's temporary folder for the files a transfer sends or
// fetches. The module knows files by name only, so they keep their plain names; a folder of our
// own keeps two programs (or another user's links) from meeting under the same name.
#pragma once

#include <string>
#include <string_view>

namespace sonarik {

class ScratchFolder {
 public:
  ScratchFolder();  // raises LinkError when no folder can be made
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }  // ends in a separator
  std::string file(std::string_view name) const { return path_ + std::string(name); }

 private:
  std::string path_;
};

}  // namespace sonarik
