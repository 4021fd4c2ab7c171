// The numbered settings (CVs) of a project as the user edits them.
#pragma once

#include <cstdint>
#include <vector>

namespace sonarik {

// Every CV of the catalogue, up to its highest number, has an entry from the start; values are
// numbers (a few carry a fraction: CV096, CV212, CV213 and the multiswitch timings), held as double
// so that integers up to 2^53 are exact.
class CvSettings {
 public:
  CvSettings();

  double value(int cv) const { return values_.at(cv); }
  int integer(int cv) const;
  void set(int cv, double value) { values_.at(cv) = value; }

  bool bit(int cv, int index) const { return (integer(cv) >> index) & 1; }
  void set_bit(int cv, int index, bool on);
  // Keeps the bits outside `mask`, sets those of `bits` inside it.
  void set_bits(int cv, unsigned mask, unsigned bits);

  bool operator==(const CvSettings&) const = default;

 private:
  std::vector<double> values_;
};

}  // namespace sonarik
