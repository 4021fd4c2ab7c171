#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

#include "tests/ui/gui_fixture.h"
#include "ui/function_chooser_dialog.h"
#include "ui/output_chooser_dialog.h"

namespace sonarik::testing {
namespace {

// Whatever the screen and the language, the choosers show every name whole and never make the
// user scroll sideways to reach a group.
TEST(OptionChoosers, ShowEveryNameWholeWithoutScrollingSideways) {
  GuiFixture g;
  g.start();
  for (const char* language : {"mnu_sprache_nr(0)", "mnu_sprache_nr(1)"}) {
    g.trigger(language);
    FunctionChooserDialog& functions = FunctionChooserDialog::of(g.window.get());
    functions.apply_captions(g.project(), g.program.texts);
    OutputChooserDialog& outputs = OutputChooserDialog::of(g.window.get());
    outputs.apply_captions(g.program.texts);
    for (OptionChooser* chooser : std::initializer_list<OptionChooser*>{&functions, &outputs}) {
      chooser->fit_to_content();
      chooser->show();
      QCoreApplication::processEvents();
      const auto* scroll = chooser->findChild<QScrollArea*>();
      ASSERT_NE(scroll, nullptr);
      EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << language;
      EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width()) << language;
      for (const QRadioButton* option : chooser->findChildren<QRadioButton*>()) {
        // The function chooser keeps the whole name in the tool tip.
        if (!option->toolTip().isEmpty()) {
          EXPECT_EQ(option->text(), option->toolTip()) << language;
        }
        EXPECT_GE(option->width(), option->sizeHint().width())
            << language << ' ' << option->text().toStdString();
      }
      chooser->hide();
    }
  }
}

}  // namespace
}  // namespace sonarik::testing
