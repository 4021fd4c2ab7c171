// A fresh folder under the system's temporary folder, removed with everything in it at the end
// of the test.
#pragma once

#include <string>
#include <string_view>

namespace sonarik::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder, ending in a separator.
  const std::string& path() const { return path_; }
  // path() + name.
  std::string file(std::string_view name) const { return path_ + std::string(name); }

  void write(std::string_view name, std::string_view bytes) const;
  // The file's bytes; empty when it is missing.
  std::string read(std::string_view name) const;
  bool exists(std::string_view name) const;
  // The names of the entries in the folder, sorted.
  std::string listing() const;

 private:
  std::string path_;
};

}  // namespace sonarik::testing
