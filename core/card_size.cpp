#include "core/card_size.h"

#include "core/text.h"

namespace sonarik {
namespace {

struct SizeRange {
  int above;
  int below;
  int size;
};

// Each range is tested against the rounded size; where two match (35 GB) the later one wins.
constexpr SizeRange kRanges[] = {{3, 7, 4}, {6, 10, 8}, {10, 18, 16}, {18, 36, 32}, {34, 100, 64}};

}  // namespace

int card_size_gb(double bytes) {
  const int rounded = static_cast<int>(round_half_even(bytes / 1'000'000'000.0));
  int gb = rounded;
  for (const SizeRange& range : kRanges)
    if (rounded > range.above && rounded < range.below) gb = range.size;
  return gb;
}

std::string drive_menu_size_text(double bytes) {
  const long long gb = round_half_even(bytes / 1'000'000'000.0 * 1.0339);
  return std::to_string(gb) + ".0";
}

}  // namespace sonarik
