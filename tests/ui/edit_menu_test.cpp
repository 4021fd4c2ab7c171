// The Edit menu in the offscreen platform: a rule chain started from the page is one step, and
// undoing back to the loaded state clears the changed mark.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>

#include "tests/ui/gui_fixture.h"
#include "ui/config_page.h"

namespace sonarik {
namespace {

using testing::GuiFixture;

constexpr int kConfigPage = 6;

TEST(EditMenu, UndoTakesBackTheWholeRuleChainAndRedoRepeatsIt) {
  GuiFixture g;
  g.start();
  g.window->show_page(kConfigPage);
  for (int t = 0; t < ConfigPage::kTabCount; ++t) g.window->config_page()->ensure_built(t);
  const Project before = g.project();
  ASSERT_FALSE(g.project().changed);
  QAction* undo = g.action("mnu_bearbeiten_undo");
  ASSERT_NE(undo, nullptr);
  const QString plainUndo = undo->text();

  auto* battery = g.window->findChild<QComboBox*>("cmb_akku");
  ASSERT_NE(battery, nullptr);
  battery->setCurrentIndex(15);
  emit battery->activated(15);  // the preset fills both thresholds as well
  ASSERT_NE(g.project().cv.value(213), before.cv.value(213));
  ASSERT_NE(g.project().cv.value(212), before.cv.value(212));
  const Project after = g.project();
  EXPECT_NE(undo->text(), plainUndo) << "the menu names the step";

  g.trigger("mnu_bearbeiten_undo");
  EXPECT_EQ(g.project().cv, before.cv);
  EXPECT_FALSE(g.project().changed);

  g.trigger("mnu_bearbeiten_redo");
  EXPECT_EQ(g.project().cv, after.cv);
  EXPECT_TRUE(g.project().changed);
}

}  // namespace
}  // namespace sonarik
