// The language tables the program ships (lang/*.lang in the source tree), for tests that check
// texts as the user reads them. SONARIK_SOURCE_DIR comes from the test target.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/file_io.h"
#include "core/language_table.h"

namespace sonarik::testing {

inline LanguageTable shipped_language(const std::string& language) {
  std::string bytes;
  EXPECT_TRUE(
      read_file_bytes(std::string(SONARIK_SOURCE_DIR) + "/lang/" + language + ".lang", bytes))
      << language;
  LanguageTable table;
  table.merge(bytes);
  return table;
}

}  // namespace sonarik::testing
