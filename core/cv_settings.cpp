#include "core/cv_settings.h"

#include "core/cv_catalogue.h"
#include "core/text.h"

namespace sonarik {

// The store is as large as the catalogue's highest number, so a new row brings its own place.
CvSettings::CvSettings() : values_(static_cast<size_t>(highest_cv()) + 1, 0.0) {}

int CvSettings::integer(int cv) const {
  return static_cast<int>(round_half_even(value(cv)));
}

void CvSettings::set_bit(int cv, int index, bool on) {
  unsigned v = static_cast<unsigned>(integer(cv));
  v = on ? v | (1u << index) : v & ~(1u << index);
  set(cv, static_cast<int>(v));
}

void CvSettings::set_bits(int cv, unsigned mask, unsigned bits) {
  unsigned v = static_cast<unsigned>(integer(cv));
  set(cv, static_cast<int>((v & ~mask) | (bits & mask)));
}

}  // namespace sonarik
