// The sequence grids of the configuration page in the offscreen platform: what the user does in
// a grid, its lists, its menu commands and the fields beside it reaches the records the module
// reads, as one undo step each.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "core/sequence_records.h"
#include "image/module_images.h"
#include "tests/ui/gui_fixture.h"
#include "ui/config_page.h"
#include "ui/main_context.h"
#include "ui/sequence_grid.h"
#include "ui/sequence_grid_model.h"

namespace sonarik {
namespace {

using testing::GuiFixture;

constexpr int kConfigPage = 6;

struct GridFixture : GuiFixture {
  GridFixture() {
    start();
    window->show_page(kConfigPage);
    for (int t = 0; t < ConfigPage::kTabCount; ++t) window->config_page()->ensure_built(t);
    project().changed = false;
  }
  template <typename W>
  W* find(const QString& name) {
    W* widget = window->findChild<W*>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
  }
  SequenceGrid* grid(const char* name) { return find<SequenceGrid>(name); }
  SequenceGridModel& model(const char* name) { return *grid(name)->grid_model(); }
  void type(const QString& field, const QString& text) {
    auto* edit = find<QLineEdit>(field);
    edit->setText(text);
    emit edit->editingFinished();
  }
  // The list entry (from 0) as the cell's list offers it.
  QString entry(SequenceGridModel& m, int row, int column, int position) {
    return QString::fromStdString(
        m.list_for(m.index(row, column)).entries.at(static_cast<size_t>(position)));
  }
};

TEST(SequenceGrids, AGridEditReachesTheModuleImagesAsOneUndoStep) {
  GridFixture g;
  g.find<QTabBar>("xts_a_seq")->setCurrentIndex(1);            // output sequence 2
  g.find<QCheckBox>("chk_aseq_ausgang(2)")->setChecked(true);  // output 3 takes part
  SequenceGridModel& grid = g.model("tab_seq");
  ASSERT_EQ(grid.number(), 2);
  ASSERT_EQ(grid.columnCount(), 2);
  EXPECT_EQ(grid.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString().right(2), " 3");

  QSignalSpy steps(&g.program.notifier, &MainNotifier::edited);
  g.project().changed = false;
  // Step 2: output 3 at 40 %, lasting 0.50 s (list entry 13 is output duration code 14).
  ASSERT_TRUE(grid.setData(grid.index(1, 1), g.entry(grid, 1, 1, 20)));
  ASSERT_TRUE(grid.setData(grid.index(1, 0), g.entry(grid, 1, 0, 13)));
  EXPECT_EQ(grid.index(1, 1).data().toString(), "40%");
  EXPECT_TRUE(g.project().changed);
  EXPECT_EQ(steps.count(), 2);
  // Committing the value the cell already shows is no edit.
  EXPECT_FALSE(grid.setData(grid.index(1, 1), "40%"));
  EXPECT_EQ(steps.count(), 2);

  // Each edit is one step of the Edit menu.
  g.trigger("mnu_bearbeiten_undo");
  EXPECT_EQ(g.project().output_sequence(2)[output_record::duration(2)], 1);
  EXPECT_EQ(g.project().output_sequence(2)[output_record::brightness(3, 2)], 20);
  EXPECT_EQ(g.model("tab_seq").index(1, 0).data().toString(), g.entry(grid, 1, 0, 0));
  g.trigger("mnu_bearbeiten_redo");

  const std::optional<ModuleFiles> files = build_module_files(g.project(), g.program.session);
  ASSERT_TRUE(files);
  const std::string& aSeq = files->files[1].second;
  const size_t record = static_cast<size_t>(kOutputSequenceRecordSize);
  EXPECT_EQ(aSeq[record + output_record::takes_part(3)], 1);
  EXPECT_EQ(aSeq[record + output_record::brightness(3, 2)], 20);
  EXPECT_EQ(aSeq[record + output_record::duration(2)], 14);
}

TEST(SequenceGrids, ExportThenImportRestoresTheSequenceAndABadFileChangesNothing) {
  GridFixture g;
  g.type("txt_cv(350)", "4");
  g.find<QCheckBox>("chk_aseq_ausgang(11)")->setChecked(true);
  SequenceGrid* grid = g.grid("tab_seq");
  SequenceGridModel& model = *grid->grid_model();
  ASSERT_EQ(model.rowCount(), 4);
  ASSERT_TRUE(model.setData(model.index(2, 1), g.entry(model, 2, 1, 50)));
  const std::vector<uint8_t> exported(g.project().output_sequence(1),
                                      g.project().output_sequence(1) + kOutputSequenceRecordSize);
  const std::string path = g.files.path() + "/blink.a_seq";
  g.chosenFiles.push_back(path);
  grid->export_sequence();

  ASSERT_TRUE(model.setData(model.index(2, 1), g.entry(model, 2, 1, 0)));
  grid->delete_step(1);
  g.find<QCheckBox>("chk_aseq_ausgang(11)")->setChecked(false);
  g.project().changed = false;
  g.chosenFiles.push_back(path);
  grid->import_sequence();
  const std::vector<uint8_t> imported(g.project().output_sequence(1),
                                      g.project().output_sequence(1) + kOutputSequenceRecordSize);
  EXPECT_EQ(imported, exported);
  EXPECT_TRUE(g.project().changed);
  EXPECT_EQ(model.rowCount(), 4);
  EXPECT_EQ(model.index(2, 1).data().toString(), "100%");
  EXPECT_TRUE(g.find<QCheckBox>("chk_aseq_ausgang(11)")->isChecked());
  EXPECT_EQ(g.find<QLineEdit>("txt_cv(350)")->text(), "4");

  // A file that is not a sequence file is refused with a message; nothing is lost.
  const std::string bad = g.files.path() + "/bad.a_seq";
  FILE* f = std::fopen(bad.c_str(), "wb");
  std::fputs("no sequence\r\n", f);
  std::fclose(f);
  g.messages.clear();
  g.chosenFiles.push_back(bad);
  grid->import_sequence();
  EXPECT_EQ(g.messages.size(), 1u);
  const std::vector<uint8_t> after(g.project().output_sequence(1),
                                   g.project().output_sequence(1) + kOutputSequenceRecordSize);
  EXPECT_EQ(after, exported);
}

struct StepCase {
  const char* grid;
  int steps;     // before
  bool insert;   // else delete
  int at;        // step
  int expected;  // steps afterwards
  bool edited;   // a step of the Edit menu: the sequence changed
};

TEST(SequenceGrids, InsertAndDeleteKeepTheStepLimits) {
  const StepCase cases[] = {
      // A full grid loses its last step; a new project's steps are all alike, so copying one
      // into the next changes nothing then.
      {"tab_seq", 36, true, 2, 36, false},          {"tab_seq", 5, true, 2, 6, true},
      {"tab_seq", 1, false, 1, 1, false},           {"tab_seq", 3, false, 1, 2, true},
      {"tab_f_seq", 36, true, 36, 36, false},       {"tab_f_seq", 1, false, 1, 1, false},
      {"tab_servo_seq(0)", 10, true, 1, 10, false}, {"tab_servo_seq(1)", 3, false, 3, 2, true},
      {"tab_servo_seq(1)", 1, false, 1, 1, false},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.grid << " " << c.steps << (c.insert ? " +" : " -"));
    GridFixture g;
    const QString name = c.grid;
    const int servo = name.startsWith("tab_servo") ? name.at(14).digitValue() + 1 : 0;
    const QString field = servo               ? QString("txt_cv(%1)").arg(400 + servo)
                          : name == "tab_seq" ? "txt_cv(350)"
                                              : "txt_cv(353)";
    g.type(field, QString::number(c.steps));
    SequenceGrid* grid = g.grid(c.grid);
    ASSERT_EQ(grid->grid_model()->rowCount(), c.steps);
    QSignalSpy steps(&g.program.notifier, &MainNotifier::edited);
    c.insert ? grid->insert_step(c.at) : grid->delete_step(c.at);
    EXPECT_EQ(grid->grid_model()->rowCount(), c.expected);
    // The step count field beside the grid follows.
    EXPECT_EQ(g.find<QLineEdit>(field)->text(), QString::number(c.expected));
    EXPECT_EQ(steps.count(), c.edited ? 1 : 0);
  }
}

TEST(SequenceGrids, ClicksOpenTheListToggleTheSwitchAndTheResetActsOnTheSequenceShown) {
  GridFixture g;
  g.window->resize(1280, 800);
  g.window->show();
  g.find<QTabBar>("xts_f_seq")->setCurrentIndex(2);  // function sequence 3
  SequenceGrid* grid = g.grid("tab_f_seq");
  g.window->config_page()->tabs()->setCurrentIndex(11);
  QApplication::processEvents();
  SequenceGridModel& model = *grid->grid_model();
  const auto click = [grid](int row, int column) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(row, column)).center());
  };

  click(1, 1);  // on/off of step 2
  EXPECT_EQ(g.project().function_sequence(3)[function_record::on_off(2)], 1);
  EXPECT_TRUE(g.project().changed);

  click(1, 2);  // the duration opens cmb_f_seq at the cell's value
  auto* list = grid->findChild<QComboBox*>("cmb_f_seq");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->currentIndex(), 0);
  EXPECT_EQ(list->count(), 249);
  list->setCurrentIndex(108);  // 10.00 s
  emit list->activated(108);
  EXPECT_EQ(g.project().function_sequence(3)[function_record::duration(2)], 109);
  EXPECT_EQ(model.index(1, 2).data().toString(), list->itemText(108));

  // One Escape in the open list leaves the cell as it was and takes the list away.
  const QString before = model.index(2, 2).data().toString();
  QApplication::processEvents();  // the list picked above closes
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  click(2, 2);
  QPointer<QComboBox> open = grid->findChild<QComboBox*>("cmb_f_seq");
  ASSERT_NE(open, nullptr);
  QApplication::processEvents();
  ASSERT_TRUE(open->view()->isVisible());
  QTest::keyClick(open->view(), Qt::Key_Escape);
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(open.isNull() || !open->isVisible());
  EXPECT_EQ(model.index(2, 2).data().toString(), before);

  // Picking the entry a servo cell opened at changes nothing, though the list writes the
  // position in the user's decimal mark and the project may hold another.
  g.window->config_page()->tabs()->setCurrentIndex(10);
  SequenceGrid* servo = g.grid("tab_servo_seq(0)");
  g.project().servoSequence[0][kServo1Position] = "1,500 ms";
  servo->grid_model()->reload();
  g.project().changed = false;
  QTest::mouseClick(servo->viewport(), Qt::LeftButton, {},
                    servo->visualRect(servo->model()->index(0, 0)).center());
  auto* position = servo->findChild<QComboBox*>("cmb_servo_seq(0)");
  ASSERT_NE(position, nullptr);
  EXPECT_EQ(position->currentIndex(), 50);
  emit position->activated(50);
  EXPECT_FALSE(g.project().changed);
  EXPECT_EQ(g.project().servoSequence[0][kServo1Position], "1,500 ms");

  // The reset button of the page resets the sequence shown, after asking.
  g.answers.push_back(Answer::Yes);
  g.find<QPushButton>("cmd_reset(11)")->click();
  EXPECT_EQ(g.project().function_sequence(3)[function_record::on_off(2)], 0);
  EXPECT_EQ(g.project().function_sequence(3)[function_record::duration(2)], 1);
  EXPECT_EQ(model.index(1, 1).data().toString(), model.index(0, 1).data().toString());
}

TEST(SequenceGrids, TheRightButtonMenuOffersWhatTheClickedCellAllows) {
  GridFixture g;
  g.window->resize(1280, 800);
  g.window->show();
  g.find<QCheckBox>("chk_aseq_ausgang(4)")->setChecked(true);
  SequenceGrid* grid = g.grid("tab_seq");
  g.window->config_page()->tabs()->setCurrentIndex(9);
  QApplication::processEvents();
  const int steps = grid->grid_model()->rowCount();
  // On a brightness cell every entry is there; "Schritt einfügen" is chosen.
  std::vector<std::pair<QString, bool>> seen;
  QTimer::singleShot(0, [&seen] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions())
      if (!a->isSeparator()) seen.push_back({a->objectName(), a->isEnabled()});
    for (QAction* a : menu->actions())
      if (a->objectName() == "mnu_a_sequenz(1)") a->trigger();
    menu->close();
  });
  emit grid->customContextMenuRequested(grid->visualRect(grid->model()->index(1, 1)).center());
  const std::vector<std::pair<QString, bool>> expected = {{"mnu_a_sequenz(0)", true},
                                                          {"mnu_a_sequenz(1)", true},
                                                          {"mnu_a_sequenz(3)", true},
                                                          {"mnu_a_sequenz(5)", true},
                                                          {"mnu_a_sequenz(6)", true}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(grid->grid_model()->rowCount(), steps + 1);

  // On the duration column there is no output to copy.
  seen.clear();
  QTimer::singleShot(0, [&seen] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions())
      if (a->objectName() == "mnu_a_sequenz(3)") seen.push_back({a->objectName(), a->isEnabled()});
    menu->close();
  });
  emit grid->customContextMenuRequested(grid->visualRect(grid->model()->index(0, 0)).center());
  EXPECT_EQ(seen, (std::vector<std::pair<QString, bool>>{{"mnu_a_sequenz(3)", false}}));
}

}  // namespace
}  // namespace sonarik
