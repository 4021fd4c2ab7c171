// One test over every row of the catalogue: a setting the page edits reaches the image. A row
// that forgets how the image holds it, or a page control that names no row, fails here instead
// of writing a silent 0 into the module.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/cv_catalogue.h"
#include "core/text.h"
#include "image/config_edit.h"
#include "image/config_image.h"
#include "tests/fixtures/fixtures.h"
#include "tests/support/test_session.h"

namespace sonarik {
namespace {

// Settings the page edits that reach the image only while another setting uses them.
struct Conditional {
  int first, last;
  const char* why;
};
constexpr Conditional kConditional[] = {
    {16, 43, "the stage boundaries shape the driving-sound table only with driving sounds"},
    {82, 89, "multiswitch 1's timings count only for the manual decoder type"},
    {392, 399, "multiswitch 2's timings count only for the manual decoder type"},
    {740, 740, "light switch row 6 counts only while a picker uses the light switch"},
};

bool conditional(int cv) {
  for (const Conditional& c : kConditional)
    if (cv >= c.first && cv <= c.last) return true;
  return false;
}

// The byte the image holds for `value` of a copied row.
int image_byte(const CvEntry& row, double value) {
  const long long v = round_half_even(value);
  switch (row.imageByte) {
    case CvImageByte::Bits:
      return static_cast<int>(v & row.mask);
    case CvImageByte::Signed:
      return static_cast<int>(v < 0 ? v + 256 : v);
    case CvImageByte::Function:
      return v == -1 ? 0 : static_cast<int>(v);
    default:
      return static_cast<int>(v);
  }
}

// The controls and values that set the row's setting through the page, to try in order.
std::vector<std::pair<ControlId, ControlValue>> page_edits(const Project& project,
                                                           const Session& session,
                                                           const CvEntry& row) {
  std::vector<std::pair<ControlId, ControlValue>> out;
  if (std::optional<ControlId> id = control_for_cv(row.cv)) {
    const ControlState state = control_state(project, session, *id);
    const int now = std::get_if<int>(&state.value) ? std::get<int>(state.value) : 0;
    if (row.fieldRange) {
      for (double v : {row.fieldRange->low, (row.fieldRange->low + row.fieldRange->high) / 2})
        out.emplace_back(*id, format_fixed(v, field_decimals(row), ','));
    } else if (row.editor == CvEditor::NumberField) {
      out.emplace_back(*id, std::string("7"));
    } else if (row.editor == CvEditor::Slider) {
      out.emplace_back(*id, state.minimum);
    } else if (row.editor == CvEditor::DiagramPoint) {
      out.emplace_back(*id, now + 1);
      out.emplace_back(*id, now - 1);
    } else {
      for (int v : {1, 2, 10}) out.emplace_back(*id, v);
    }
  }
  for (int v = 0; v < 3; ++v)
    if (std::optional<ControlId> id = option_for_cv_value(row.cv, v)) out.emplace_back(*id, true);
  for (int bit = 0; bit < 10; ++bit)
    if ((row.mask >> bit) & 1) {
      const bool on = !project.cv.bit(row.cv, bit);
      if (std::optional<ControlId> id = control_for_cv_bit(row.cv, bit, on))
        out.emplace_back(*id, true);
    }
  return out;
}

// Every setting the page edits reaches the image: a copied one its own byte as its row says,
// any other one some byte; a row that forgets how the image holds it fails here.
TEST(SettingRows, EveryEditedSettingReachesTheImage) {
  testing::TestSession ts;
  const Project fresh = testing::new_project();
  Project project = fresh;
  CvStore before{};
  ASSERT_FALSE(build_config_image(project, ts.session, before));
  for (const CvEntry& row : cv_catalogue()) {
    if (row.editor == CvEditor::None || conditional(row.cv)) continue;
    bool edited = false, reached = false;
    for (const auto& [id, value] : page_edits(fresh, ts.session, row)) {
      project = fresh;
      apply_edit(project, ts.session, id, value);
      if (project.cv.value(row.cv) == fresh.cv.value(row.cv)) continue;
      edited = true;
      CvStore after{};
      ASSERT_FALSE(build_config_image(project, ts.session, after)) << id.text();
      if (row.imageByte != CvImageByte::Computed) {
        EXPECT_EQ(after[row.cv], image_byte(row, project.cv.value(row.cv)))
            << id.text() << " set CV" << row.cv << " = " << project.cv.value(row.cv);
      }
      reached = after != before;
      if (reached) break;
    }
    if (row.editor == CvEditor::NumberField) {
      EXPECT_TRUE(edited) << "no edit sets CV" << row.cv;
    }
    if (edited) {
      EXPECT_TRUE(reached) << "CV" << row.cv << ": no edit of it changes the image";
    }
  }
}

}  // namespace
}  // namespace sonarik
