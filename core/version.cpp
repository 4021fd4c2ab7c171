/*
 * Turns a file's version text into a number: the major digit after the first "V" times 100, plus
 * the two characters three places on. "V1.40a" gives 100 + 40 = 140.
 */
#include "core/version.h"

#include "core/text.h"

namespace sonarik {

int file_version_number(std::string_view text) {
  size_t v = text.find_first_of("vV");
  if (v == std::string_view::npos)
    return static_cast<int>(round_half_even(number_rule(text.substr(0, 1))) * 100);
  std::string_view major = text.substr(v + 1, 1);
  std::string_view minor = v + 3 < text.size() ? text.substr(v + 3, 2) : std::string_view();
  return static_cast<int>(round_half_even(number_rule(major)) * 100 +
                          round_half_even(number_rule(minor)));
}

}  // namespace sonarik
