#include "core/function_numbers.h"

namespace sonarik {

int renumbered_function(int number) {
  struct Shift {
    int first, last, add;
  };
  static constexpr Shift kShifts[] = {{21, 34, 10}, {35, 37, 12}, {38, 42, 13}, {43, 43, 23},
                                      {44, 46, 25}, {47, 47, 26}, {48, 55, 31}, {56, 62, 33}};
  for (const Shift& s : kShifts)
    if (number >= s.first && number <= s.last) return number + s.add;
  return number;
}

}  // namespace sonarik
