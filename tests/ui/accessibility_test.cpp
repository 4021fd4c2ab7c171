// What a screen reader finds in the window: every control that takes the keyboard focus on every
// page, tab and sub tab carries a name, and no two controls of one frame share one. The names are
// read through Qt's accessibility interfaces, the same ones the desktop's accessibility bus
// reads (tests/ui/atspi_walk.py walks that bus itself).
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdio>

#include "tests/ui/gui_fixture.h"
#include "ui/accessible_names.h"
#include "ui/config_page.h"
#include "ui/light_switch_grid.h"
#include "ui/screenshots.h"
#include "ui/sound_row.h"

namespace sonarik {
namespace {

using testing::GuiFixture;

constexpr int kConfigPage = 6;

QString accessible_name(QWidget* widget) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
  return face ? face->text(QAccessible::Name) : QString();
}

// The frame a reader groups a control into: its group box, its sound-list page, or the window.
const QObject* frame_of(QWidget* widget) {
  for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
    if (qobject_cast<QGroupBox*>(w) || w->objectName().startsWith("pic_sounds_page")) return w;
  return widget->window();
}

struct Walk {
  QSet<QWidget*> seen;
  QStringList unnamed;
  QStringList shared;
  int focusable = 0;

  void settle() {
    for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
  }

  void record_shown(QWidget* root) {
    QMap<const QObject*, QMap<QString, QWidget*>> names;
    for (QWidget* w : root->findChildren<QWidget*>()) {
      // A control whose focus goes to another (a tab widget to its tab bar) is not met itself.
      if (!w->isVisible() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()) continue;
      const QString name = accessible_name(w);
      const QString where = w->objectName() + " (" + w->metaObject()->className() + ")";
      if (!seen.contains(w)) {
        seen.insert(w);
        ++focusable;
        if (name.trimmed().isEmpty()) unnamed << where;
      }
      if (name.isEmpty()) continue;
      QWidget*& first = names[frame_of(w)][name];
      if (!first) first = w;
      const QString pair = name + ": " + where + " and " + first->objectName();
      if (first != w && !shared.contains(pair)) shared << pair;
    }
  }

  // Every tab of every tab strip under `root`, depth first.
  void visit(QWidget* root) {
    settle();
    record_shown(root);
    for (QTabWidget* strip : root->findChildren<QTabWidget*>()) {
      if (!strip->isVisible()) continue;
      const int was = strip->currentIndex();
      for (int i = 0; i < strip->count(); ++i) {
        strip->setCurrentIndex(i);
        settle();
        record_shown(strip->widget(i));
      }
      strip->setCurrentIndex(was);
    }
    for (QTabBar* bar : root->findChildren<QTabBar*>()) {
      if (!bar->isVisible() || qobject_cast<QTabWidget*>(bar->parentWidget())) continue;
      for (int i = 0; i < bar->count(); ++i) {
        bar->setCurrentIndex(i);
        settle();
        record_shown(bar->parentWidget());
      }
    }
  }
};

TEST(Accessibility, SpokenCaptionsDropMnemonicsAndColons) {
  struct Case {
    const char* caption;
    const char* spoken;
  };
  for (const Case c : {Case{"&Volume:", "Volume"}, Case{"Fade  &out   time :", "Fade out time"},
                       Case{"Light && horn", "Light & horn"}, Case{"", ""}})
    EXPECT_EQ(spoken_caption(c.caption), c.spoken) << c.caption;
}

TEST(Accessibility, EveryFocusableControlOfEveryPageHasAName) {
  for (const char* language : {"English", "Deutsch"}) {
    SCOPED_TRACE(language);
    GuiFixture g;
    g.write_settings(std::string("[SETTINGS]\r\nLANGUAGE=") + language + "\r\n");
    g.start();
    g.window->resize(1280, 800);
    g.window->show();
    auto* pages = g.window->findChild<QTabWidget*>("xts_main");
    ASSERT_NE(pages, nullptr);
    Walk walk;
    for (int p = 0; p < pages->count(); ++p) {
      pages->setCurrentIndex(p);
      walk.visit(pages->widget(p));
    }
    EXPECT_GT(walk.focusable, 400);
    EXPECT_TRUE(walk.unnamed.isEmpty())
        << walk.unnamed.size() << " of " << walk.focusable << " unnamed:\n"
        << walk.unnamed.join('\n').toStdString();
    EXPECT_TRUE(walk.shared.isEmpty()) << walk.shared.join('\n').toStdString();
    std::printf("%s: %d focusable\n", language, walk.focusable);
  }
}

// Over the accessibility bus a list box is named by its caption, not by the entry it shows,
// which many lists of one frame share; the entry is its value.
TEST(Accessibility, ListBoxesAreNamedByTheirCaptionAndValuedByTheirEntry) {
  GuiFixture g;
  g.start();
  QComboBox captioned;
  captioned.addItems({"Off", "On"});
  captioned.setAccessibleName("Output 1: Brightness");
  QComboBox bare;
  bare.addItems({"Off", "On"});
  QComboBox editable;
  editable.setEditable(true);
  editable.setEditText("/dev/pts/3");
  editable.setAccessibleName("Port");
  struct Case {
    QComboBox* list;
    const char* name;
    const char* value;
  };
  for (const Case& c : {Case{&captioned, "Output 1: Brightness", "Off"}, Case{&bare, "Off", "Off"},
                        Case{&editable, "Port", "/dev/pts/3"}}) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(c.list);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::ComboBox);
    EXPECT_EQ(face->text(QAccessible::Name), c.name);
    EXPECT_EQ(face->text(QAccessible::Value), c.value);
    // The drop-down list stays its first child, the text field of an editable one its second.
    ASSERT_GE(face->childCount(), 1);
    EXPECT_EQ(face->child(0)->object(), static_cast<QObject*>(c.list->view()));
  }
  EXPECT_EQ(QAccessible::queryAccessibleInterface(&editable)->child(1)->object(),
            static_cast<QObject*>(editable.lineEdit()));
}

// A row is named after the slot it shows, so scrolling the list renames it.
TEST(Accessibility, SoundRowsAreNamedAfterTheirSlotAndColumn) {
  GuiFixture g;
  g.start();
  g.window->resize(1280, 800);
  g.window->show();
  g.window->show_page(1);
  QApplication::processEvents();
  SoundRow* row = g.window->findChild<SoundRow*>("pic_sound(0)");
  ASSERT_NE(row, nullptr);
  const QString role = spoken_caption(row->label->text());
  ASSERT_FALSE(role.isEmpty());
  EXPECT_EQ(accessible_name(row->file), role + ": Sound file");
  EXPECT_EQ(accessible_name(row->outputs[2]), role + ": Output 3");
  EXPECT_EQ(accessible_name(row->volume), role + ": Volume (%)");
  EXPECT_EQ(accessible_name(row->open), role + ": Open sound file");
}

// The configuration's frames name a control by the caption of its line, the heading of its
// column in a table-like frame, its order under one caption, and its own text.
TEST(Accessibility, ConfigurationControlsAreNamedFromTheirLine) {
  GuiFixture g;
  g.start();
  g.window->resize(1280, 800);
  g.window->show();
  auto* pages = g.window->findChild<QTabWidget*>("xts_main");
  Walk walk;  // builds every tab on the way
  for (int p = 0; p < pages->count(); ++p) {
    pages->setCurrentIndex(p);
    walk.visit(pages->widget(p));
  }
  struct Case {
    const char* control;
    const char* name;
  };
  const Case cases[] = {
      {"txt_cv(174)", "Output 1: Option 1"},                  // the heading of its column
      {"txt_cv(186)", "Output 1: Option 2"},                  // the next column of the same row
      {"chk_nautic_memory(0)", "Switch 1 up: Latching"},      // the line's caption and its own text
      {"cmb_pwm(0)", "Output 1: Brightness"},                 // a list: its caption, not its entry
      {"txt_cv(267)", "Undervoltage threshold (V): Repeat"},  // like another line's: led by its own
  };
  for (const Case& c : cases) {
    QWidget* control = g.window->findChild<QWidget*>(c.control);
    ASSERT_NE(control, nullptr) << c.control;
    EXPECT_EQ(accessible_name(control).toStdString(), c.name) << c.control;
  }
  // A table row's caption is linked to the row's first list, which a reader reads with it.
  const auto labels =
      QAccessible::queryAccessibleInterface(g.window->findChild<QWidget*>("cmb_pwm(0)"))
          ->relations(QAccessible::Label);
  ASSERT_FALSE(labels.isEmpty());
  EXPECT_EQ(labels[0].first->object()->objectName(), "lab_ausgang(0)");
  // Three fields under one caption: told apart by their order.
  QStringList names;
  for (const char* field : {"txt_cv(480)", "txt_cv(481)", "txt_cv(482)"})
    names << accessible_name(g.window->findChild<QWidget*>(field));
  EXPECT_EQ(names.removeDuplicates(), 0) << names.join(", ").toStdString();
}

// The light switch grid by keyboard alone: the focus lands on a light cell, the arrows move,
// Space switches the light in that position, and a reader hears light, position and state.
TEST(Accessibility, LightSwitchGridIsOperatedByKeysAndReadCellByCell) {
  GuiFixture g;
  g.start();
  g.window->resize(1280, 800);
  g.window->show();
  g.window->show_page(kConfigPage);
  for (int t = 0; t < ConfigPage::kTabCount; ++t) g.window->config_page()->ensure_built(t);
  auto* grid = g.window->findChild<LightSwitchGrid*>("tab_ls");
  ASSERT_NE(grid, nullptr);
  for (QTabWidget* tabs : g.window->findChildren<QTabWidget*>())
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->widget(i)->isAncestorOf(grid)) tabs->setCurrentIndex(i);
  QApplication::setActiveWindow(g.window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(g.window.get()));
  grid->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(grid->hasFocus());
  const int row = grid->currentRow();
  ASSERT_GE(row, 0);
  EXPECT_EQ(grid->currentColumn(), 1);
  QTest::keyClick(grid, Qt::Key_Right);
  ASSERT_EQ(grid->currentColumn(), 2);

  QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(grid)->tableInterface();
  ASSERT_NE(table, nullptr);
  const auto cell_name = [&] { return table->cellAt(row, 2)->text(QAccessible::Name); };
  const QString light = grid->model()->headerData(2, Qt::Horizontal).toString();
  const QString position = grid->item(row, 0)->text();
  const bool wasOn = !grid->item(row, 2)->text().isEmpty();
  EXPECT_EQ(cell_name(), light + ", " + position + ", " + (wasOn ? "On" : "Off"));
  g.project().changed = false;
  QTest::keyClick(grid, Qt::Key_Space);
  EXPECT_TRUE(g.project().changed);
  EXPECT_EQ(grid->item(row, 2)->text().isEmpty(), wasOn);
  EXPECT_EQ(cell_name(), light + ", " + position + ", " + (wasOn ? "Off" : "On"));
  // Tab leaves the grid instead of walking its cells.
  QTest::keyClick(grid, Qt::Key_Tab);
  EXPECT_FALSE(grid->hasFocus());
}

// A sequence grid's cell is read with its step (row heading) and its column's heading.
TEST(Accessibility, SequenceGridCellsCarryTheirRowAndColumnHeadings) {
  GuiFixture g;
  g.start();
  g.window->show_page(kConfigPage);
  for (int t = 0; t < ConfigPage::kTabCount; ++t) g.window->config_page()->ensure_built(t);
  for (const char* name : {"tab_seq", "tab_f_seq", "tab_servo_seq(0)"}) {
    auto* grid = g.window->findChild<QTableView*>(name);
    ASSERT_NE(grid, nullptr) << name;
    QAccessibleTableInterface* table =
        QAccessible::queryAccessibleInterface(grid)->tableInterface();
    ASSERT_NE(table, nullptr) << name;
    const int column = grid->model()->columnCount() - 1;
    QAccessibleTableCellInterface* cell = table->cellAt(1, column)->tableCellInterface();
    ASSERT_NE(cell, nullptr) << name;
    const QList<QAccessibleInterface*> rows = cell->rowHeaderCells();
    const QList<QAccessibleInterface*> columns = cell->columnHeaderCells();
    ASSERT_EQ(rows.size(), 1) << name;
    ASSERT_EQ(columns.size(), 1) << name;
    EXPECT_EQ(rows[0]->text(QAccessible::Name),
              grid->model()->headerData(1, Qt::Vertical).toString());
    EXPECT_EQ(columns[0]->text(QAccessible::Name),
              grid->model()->headerData(column, Qt::Horizontal).toString());
    // Qt makes the header cells afresh for each caller and hands them over: freed through the
    // accessibility cache, the only way to reach their destructor.
    for (QAccessibleInterface* header : rows + columns)
      QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(header));
  }
}

// Every window besides the main one (choosers, diagnosis, simulation, remote trigger, partner
// test, findings, sound view, find setting), caught as it is shown.
class WindowWatcher : public QObject {
 public:
  explicit WindowWatcher(QWidget* main) : main_(main) {}
  Walk walk;
  QStringList windows;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show && window && window->isWindow() && window != main_ &&
        !qobject_cast<QMenu*>(window) && !windows.contains(window->objectName())) {
      windows << window->objectName();
      // After the program's own handling of the same event, while the window is still shown.
      QTimer::singleShot(0, window, [this, window] { walk.record_shown(window); });
    }
    return false;
  }

 private:
  QWidget* main_;
};

TEST(Accessibility, EveryOtherWindowNamesItsControls) {
  GuiFixture g;
  g.start();
  WindowWatcher watcher(g.window.get());
  qApp->installEventFilter(&watcher);
  write_screenshots(*g.window, g.program.context, g.files.file("pictures"));
  qApp->removeEventFilter(&watcher);
  std::printf("%lld windows, %d focusable, %lld unnamed\n",
              static_cast<long long>(watcher.windows.size()), watcher.walk.focusable,
              static_cast<long long>(watcher.walk.unnamed.size()));
  EXPECT_GE(watcher.windows.size(), 8) << watcher.windows.join(", ").toStdString();
  EXPECT_TRUE(watcher.walk.unnamed.isEmpty()) << watcher.walk.unnamed.join('\n').toStdString();
  EXPECT_TRUE(watcher.walk.shared.isEmpty()) << watcher.walk.shared.join('\n').toStdString();
}

}  // namespace
}  // namespace sonarik
