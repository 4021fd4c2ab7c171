// The program's version and the version number read from a project file.
#pragma once

#include <string>
#include <string_view>

namespace sonarik {

struct ProgramVersion {
  static constexpr int kMajor = 1;
  static constexpr int kMinor = 4;
  static constexpr int kPatch = 0;
  static constexpr char kSuffix = 'a';
};

// "QTX-1 Sonarik V1.40a": written into every project file and shown in the window caption.
inline constexpr std::string_view kVersionText = "QTX-1 Sonarik V1.40a";

// The number a loaded file's VERSION text stands for: the digit after the first "V" times 100
// plus the two characters that start three places after it ("V1.40a" -> 140).
int file_version_number(std::string_view versionText);

}  // namespace sonarik
