// The 2705-byte configuration image and the checked conversions that put settings into it.
#pragma once

#include <array>
#include <cstdint>

#include "core/cv_settings.h"

namespace sonarik {

inline constexpr int kCvStoreSize = 2705;
using CvStore = std::array<uint8_t, kCvStoreSize>;

// The error numbers users of the module's tools know from a failed export.
inline constexpr int kOverflowError = 6;
inline constexpr int kTypeMismatchError = 13;

// A setting that cannot go into its byte ends the whole build; `cv` names the byte.
struct ConversionFailed {
  int errorNumber = kOverflowError;
  int cv = 0;
};

// Fields typed by hand must hold a number; the others read whatever number they start with and
// 0 when there is none.
enum class Reading { Strict, Lenient };

// A setting value as a whole number, rounded half to even. A value that is no number fails a
// strict field and reads 0 in a lenient one.
long long whole_number(double value, int cv, Reading reading);

// Writes into the image and refuses values its bytes cannot hold.
class ImageBytes {
 public:
  ImageBytes(CvStore& store, const CvSettings& settings) : store_(store), settings_(settings) {}

  const CvSettings& settings() const { return settings_; }
  uint8_t& at(int cv) { return store_.at(cv); }
  uint8_t at(int cv) const { return store_.at(cv); }

  // 0..255, else overflow.
  void put(int cv, long long value);
  void put_number(int cv, double value, Reading reading = Reading::Lenient);
  // Setting `cv` into byte `cv`.
  void copy(int cv, Reading reading = Reading::Lenient) {
    put_number(cv, settings_.value(cv), reading);
  }
  // Every setting numbered `first`..`last` whose row says the image copies, checks or masks it,
  // into the byte of its own number; the build's steps convert the computed ones.
  void put_settings(int first, int last);
  // -128..127 as two's complement.
  void put_signed(int cv, double value, Reading reading);
  // -32768..65535 as two bytes, high byte first at `cv`.
  void put_word(int cv, long long value);
  // A module function number (0..255) from a function picker's setting.
  // -1 is how the multiswitch lists of older files say "no function"; the module knows 0 for it.
  void put_function(int cv) {
    const double number = settings_.value(cv);
    put_number(cv, number == -1 ? 0 : number);
  }

 private:
  CvStore& store_;
  const CvSettings& settings_;
};

}  // namespace sonarik
