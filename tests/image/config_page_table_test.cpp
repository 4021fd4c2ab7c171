// The configuration page table against the edit path's controls, the catalogue, the language
// list and itself: a control the edit path does not know, a bit its setting does not keep, a
// caption no language file has, two controls of one name, or a setting without any control
// would each reach a user.
#include "image/config_page_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/cv_catalogue.h"
#include "core/file_io.h"
#include "image/config_controls.h"
#include "tests/support/used_texts.h"

namespace sonarik {
namespace {

ControlId id_of(const PageControl& c) {
  return ControlId(std::string(c.name), c.index >= 0 ? std::optional<int>(c.index) : std::nullopt);
}

std::vector<const PageControl*> all_controls() {
  std::vector<const PageControl*> out;
  for (const PageFrame& f : config_page_frames())
    for (const PageControl& c : f.controls) out.push_back(&c);
  return out;
}

// The kind the edit path must give a widget of the page; nothing where any kind will do.
std::optional<ControlKind> edit_kind(WidgetKind kind) {
  switch (kind) {
    case WidgetKind::NumberField:
      return ControlKind::NumberField;
    case WidgetKind::CheckBox:
      return ControlKind::CheckBox;
    case WidgetKind::OptionButton:
      return ControlKind::Option;
    case WidgetKind::List:
      return ControlKind::List;
    case WidgetKind::Slider:
      return ControlKind::Slider;
    case WidgetKind::FunctionPicker:
      return ControlKind::FunctionPicker;
    case WidgetKind::OutputPicker:
      return ControlKind::OutputTypePicker;
    case WidgetKind::SliderLabel:
      return ControlKind::Label;
    case WidgetKind::SwitchPicture:
      return ControlKind::Picture;
    case WidgetKind::Line:
      return ControlKind::Line;
    case WidgetKind::RemarkField:
      return ControlKind::Remark;
    default:
      return std::nullopt;
  }
}

// Settings the page leaves to the editors that own them (sequence, curve and driving-sound
// editors) or that the rules compute.
bool edited_elsewhere(int cv) {
  const CvEntry* entry = find_cv(cv);
  if (!entry) return cv != 0;
  return entry->editor == CvEditor::None || entry->editor == CvEditor::DiagramPoint;
}

TEST(ConfigPageTable, EveryInputIsAControlOfTheEditPathOnASettingBitItKeeps) {
  for (const PageControl* c : all_controls()) {
    const std::optional<ControlKind> expected = edit_kind(c->kind);
    if (!expected) continue;
    const std::string name = object_name(*c);
    EXPECT_EQ(control_kind(id_of(*c)), expected) << name;
    const ControlSpec* row = control_spec(id_of(*c));
    if (!row || row->cv == 0) continue;
    const CvEntry* entry = find_cv(row->cv);
    ASSERT_NE(entry, nullptr) << name << " edits CV" << row->cv;
    if (row->kind == ControlKind::CheckBox && row->bit >= 0) {
      EXPECT_EQ(entry->format, CvFormat::Bits) << name;
      EXPECT_TRUE((entry->mask >> row->bit) & 1u) << name << " bit " << row->bit;
    }
  }
}

// The other way round: no input of the edit path, and none of the pictures and lines its rules
// show and hide, is missing from the page.
TEST(ConfigPageTable, EveryInputOfTheEditPathIsOnThePage) {
  std::set<std::string> onPage;
  for (const PageControl* c : all_controls()) onPage.insert(object_name(*c));
  const std::set<ControlKind> inputs = {ControlKind::NumberField,
                                        ControlKind::CheckBox,
                                        ControlKind::Option,
                                        ControlKind::List,
                                        ControlKind::Slider,
                                        ControlKind::FunctionPicker,
                                        ControlKind::OutputTypePicker,
                                        ControlKind::Picture,
                                        ControlKind::Line,
                                        ControlKind::Remark};
  for (const ControlId& id : config_controls()) {
    const std::optional<ControlKind> kind = control_kind(id);
    if (!kind || !inputs.count(*kind)) continue;
    const ControlSpec* row = control_spec(id);
    const int cv = row ? (row->selected ? row->selected->cv : row->cv) : 0;
    if (edited_elsewhere(cv) || (id.name == "uctr_funktion" && id.index == 276)) continue;
    EXPECT_TRUE(onPage.count(id.text())) << id.text();
  }
}

TEST(ConfigPageTable, EveryCaptionIsAUsedText) {
  std::string bytes;
  ASSERT_TRUE(read_file_bytes(std::string(SONARIK_SOURCE_DIR) + "/lang/used_texts", bytes));
  const std::vector<int> listed = testing::parse_used_texts(bytes);
  std::set<int> used(listed.begin(), listed.end());
  // A setting's caption is used by its row; the language files' test holds the rows' captions.
  for (const CvEntry& e : cv_catalogue()) used.insert(e.caption);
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

// Every setting a user sets by hand has a control on the page (a field, box, option, list,
// slider, picker or a cell of the light switch grid), or an editor of its own elsewhere.
TEST(ConfigPageTable, EverySettingOfTheCatalogueHasAControl) {
  std::set<int> shown;
  for (const PageControl* c : all_controls()) {
    if (c->kind == WidgetKind::LightSwitchGrid)
      for (int cell = 0; cell < 11 * 14; ++cell)
        if (const auto row = control_spec(ControlId("tab_ls", cell))) shown.insert(row->cv);
    if (const auto row = control_spec(id_of(*c))) {
      shown.insert(row->cv);
      for (const CvBitState& w : row->writes) shown.insert(w.cv);
    }
  }
  for (const CvEntry& e : cv_catalogue())
    EXPECT_TRUE(shown.count(e.cv) || edited_elsewhere(e.cv)) << "CV" << e.cv;
}

}  // namespace
}  // namespace sonarik
