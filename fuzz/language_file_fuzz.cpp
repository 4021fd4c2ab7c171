// Any bytes as a language file: the table takes what it can and never fails.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/language_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sonarik::LanguageTable table;
  table.merge(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
