// The numbered settings (CVs) of a project as the user edits them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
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
  void set(int cv, double value) {
    values_.at(cv) = value;
    if (!texts_.empty()) texts_.erase(cv);
  }

  // A file may hold text where a number belongs. The text is kept as it was written, so a save
  // gives it back and a build that needs the number fails on it; meanwhile the setting reads as
  // the number the text begins with. Any new value replaces the text.
  void keep_text(int cv, std::string text, double leadingNumber) {
    values_.at(cv) = leadingNumber;
    texts_[cv] = std::move(text);
  }
  // The text kept for `cv`; nullptr while it holds a number.
  const std::string* kept_text(int cv) const {
    if (texts_.empty()) return nullptr;
    const auto found = texts_.find(cv);
    return found == texts_.end() ? nullptr : &found->second;
  }

  bool bit(int cv, int index) const { return (integer(cv) >> index) & 1; }
  void set_bit(int cv, int index, bool on);
  // Keeps the bits outside `mask`, sets those of `bits` inside it.
  void set_bits(int cv, unsigned mask, unsigned bits);

  bool operator==(const CvSettings&) const = default;

 private:
  std::vector<double> values_;
  std::map<int, std::string> texts_;  // nearly always empty
};

}  // namespace sonarik
