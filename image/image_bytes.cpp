#include "image/image_bytes.h"

#include <cmath>

#include "core/cv_catalogue.h"
#include "core/text.h"

namespace sonarik {

long long whole_number(double value, int cv, Reading reading) {
  if (std::isnan(value)) {
    if (reading == Reading::Strict) throw ConversionFailed{kTypeMismatchError, cv};
    return 0;
  }
  // Far outside every byte and word: report it rather than let the rounding clamp it into range.
  if (std::fabs(value) > 1e9) throw ConversionFailed{kOverflowError, cv};
  return round_half_even(value);
}

void ImageBytes::put(int cv, long long value) {
  if (value < 0 || value > 255) throw ConversionFailed{kOverflowError, cv};
  at(cv) = static_cast<uint8_t>(value);
}

void ImageBytes::put_number(int cv, double value, Reading reading) {
  // A field that must hold a number fails on text kept from the file, not on its leading digits.
  if (reading == Reading::Strict && settings_.kept_text(cv))
    throw ConversionFailed{kTypeMismatchError, cv};
  put(cv, whole_number(value, cv, reading));
}

void ImageBytes::put_settings(int first, int last) {
  for (const CvEntry& entry : cv_catalogue()) {
    const int cv = entry.cv;
    if (cv < first || cv > last) continue;
    const double value = settings_.value(cv);
    switch (entry.imageByte) {
      case CvImageByte::Computed:
        break;
      case CvImageByte::Copy:
        put_number(cv, value, Reading::Lenient);
        break;
      case CvImageByte::Checked:
        put_number(cv, value, Reading::Strict);
        break;
      case CvImageByte::Bits:
        put(cv, whole_number(value, cv, Reading::Lenient) & entry.mask);
        break;
      case CvImageByte::Function:
        put_function(cv);
        break;
      case CvImageByte::Signed:
        put_signed(cv, value, Reading::Strict);
        break;
    }
  }
}

void ImageBytes::put_signed(int cv, double value, Reading reading) {
  const long long v = whole_number(value, cv, reading);
  if (v < -128 || v > 127) throw ConversionFailed{kOverflowError, cv};
  put(cv, v < 0 ? v + 256 : v);
}

void ImageBytes::put_word(int cv, long long value) {
  if (value < -32768 || value > 65535) throw ConversionFailed{kOverflowError, cv};
  const int v = static_cast<int>(value);
  at(cv) = static_cast<uint8_t>(high_byte(v));
  at(cv + 1) = static_cast<uint8_t>(low_byte(v));
}

}  // namespace sonarik
