// Runs of settings written with a short repeating list of values: the form in which the
// new-project table and the reset buttons state what they write.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <stdexcept>

#include "core/cv_settings.h"

namespace sonarik {

// A short list of values that a run of settings takes in turn.
class CvPattern {
 public:
  static constexpr std::size_t kCapacity = 11;

  constexpr CvPattern(std::initializer_list<double> values) : size_(values.size()) {
    if (values.size() == 0 || values.size() > kCapacity) throw std::length_error("CvPattern");
    std::copy(values.begin(), values.end(), values_.begin());
  }
  constexpr double at_cycle(std::size_t index) const { return values_[index % size_]; }

 private:
  std::array<double, kCapacity> values_{};
  std::size_t size_;
};

// Every `step`-th CV from `first` to `last` takes the next value of `pattern`, starting over when
// the pattern runs out: one value fills a run, two alternate between even and odd numbers, a
// longer list gives each CV of the run its own value.
struct CvFill {
  int first;
  int last;
  int step;
  CvPattern pattern;
};

// Calls visit(cv, value) for every CV of the run.
template <typename Visit>
void for_each_fill_value(const CvFill& fill, Visit visit) {
  std::size_t index = 0;
  for (int number = fill.first; number <= fill.last; number += fill.step)
    visit(number, fill.pattern.at_cycle(index++));
}

inline void apply_fill(CvSettings& cv, const CvFill& fill) {
  for_each_fill_value(fill, [&cv](int number, double value) { cv.set(number, value); });
}

inline void apply_fills(CvSettings& cv, std::span<const CvFill> fills) {
  for (const CvFill& fill : fills) apply_fill(cv, fill);
}

}  // namespace sonarik
