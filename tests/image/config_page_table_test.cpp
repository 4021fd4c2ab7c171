// The configuration page table against the catalogue, the language list and itself: a control
// that names a setting the project lacks, a bit its setting does not keep, a caption no language
// file has, two controls of one name, or a setting without any control would each reach a user.
#include "core/config_page_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/cv_catalogue.h"
#include "core/file_io.h"
#include "image/output_types.h"
#include "image/picker_settings.h"
#include "tests/support/used_texts.h"

namespace sonarik {
namespace {

std::vector<const PageControl*> all_controls() {
  std::vector<const PageControl*> out;
  for (const PageFrame& f : config_page_frames())
    for (const PageControl& c : f.controls) out.push_back(&c);
  return out;
}

TEST(ConfigPageTable, EveryControlShowsASettingOfTheCatalogueAndABitItKeeps) {
  for (const PageControl* c : all_controls()) {
    if (c->cv == 0) continue;
    const CvEntry* entry = find_cv(c->cv);
    ASSERT_NE(entry, nullptr) << object_name(*c) << " shows CV" << c->cv;
    const bool bitControl =
        c->kind == ControlKind::CheckBox || c->kind == ControlKind::OptionButton;
    if (bitControl && c->bit >= 0) {
      EXPECT_EQ(entry->format, CvFormat::Bits) << object_name(*c);
      EXPECT_TRUE((entry->mask >> c->bit) & 1u) << object_name(*c) << " bit " << c->bit;
    }
    if (c->kind == ControlKind::List) {
      EXPECT_TRUE(entry->read == CvRead::List || entry->read == CvRead::DecoderCode ||
                  entry->read == CvRead::PadType || entry->read == CvRead::LightModuleType)
          << object_name(*c);
    }
    if (c->kind == ControlKind::Slider) {
      EXPECT_TRUE(entry->read == CvRead::Slider || entry->read == CvRead::Integer)
          << object_name(*c);
    }
  }
}

TEST(ConfigPageTable, EveryCaptionIsAUsedText) {
  std::string bytes;
  ASSERT_TRUE(read_file_bytes(std::string(SONARIK_SOURCE_DIR) + "/lang/used_texts", bytes));
  const std::vector<int> listed = testing::parse_used_texts(bytes);
  const std::set<int> used(listed.begin(), listed.end());
  const auto check = [&](int text, const std::string& where) {
    if (text >= 0) {
      EXPECT_TRUE(used.count(text)) << where << " uses text " << text;
    }
  };
  for (const PageControl* c : all_controls()) {
    check(c->caption, object_name(*c));
    check(c->caption2, object_name(*c));
  }
  for (const PageFrame& f : config_page_frames()) {
    check(f.caption, "fra_config(" + std::to_string(f.number) + ")");
    check(f.caption2, "fra_config(" + std::to_string(f.number) + ")");
  }
  for (const PageTab& t : config_page_tabs()) {
    check(t.caption, "tab");
    for (const PageSubTab& s : t.subTabs) {
      check(s.caption, "sub tab");
      check(s.caption2, "sub tab");
    }
  }
}

TEST(ConfigPageTable, ObjectNamesAndFramesAreUniqueAndEveryFrameIsOnOneTab) {
  std::set<std::string> names;
  for (const PageControl* c : all_controls())
    EXPECT_TRUE(names.insert(object_name(*c)).second) << "twice: " << object_name(*c);
  std::map<int, int> placed;
  for (const PageTab& t : config_page_tabs())
    for (const PageSubTab& s : t.subTabs)
      for (const std::vector<int>& column : s.columns)
        for (int number : column) ++placed[number];
  for (const PageFrame& f : config_page_frames())
    EXPECT_EQ(placed[f.number], 1) << "fra_config(" << f.number << ")";
  for (const auto& [number, count] : placed)
    EXPECT_NE(find_page_frame(number), nullptr) << "fra_config(" << number << ")";
}

// Every setting a user sets by hand has a control: a field, box, option, list or slider of its
// own, a function or output type picker, a row of the light switch grid, or an editor elsewhere.
TEST(ConfigPageTable, EverySettingOfTheCatalogueHasAControl) {
  std::set<int> shown;
  bool grid = false;
  for (const PageControl* c : all_controls()) {
    if (c->cv) shown.insert(c->cv);
    if (c->kind == ControlKind::FunctionPicker)
      if (const auto cv = picker_function_cv(c->index)) shown.insert(*cv);
    if (c->kind == ControlKind::OutputPicker) shown.insert(output_type_cv(c->index));
    grid = grid || c->kind == ControlKind::LightSwitchGrid;
  }
  ASSERT_TRUE(grid);
  for (int row = 0; row < 11; ++row) shown.insert(728 + 2 * row);
  for (const SettingRange& r : settings_edited_elsewhere())
    for (int cv = r.first; cv <= r.last; ++cv) shown.insert(cv);
  for (const CvEntry& e : cv_catalogue()) EXPECT_TRUE(shown.count(e.cv)) << "CV" << e.cv;
}

}  // namespace
}  // namespace sonarik
