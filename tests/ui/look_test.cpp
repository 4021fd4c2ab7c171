#include "ui/look.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <cstdlib>

namespace sonarik {
namespace {

// A colour the program fixes stays as it is where it reads well, and turns lighter on a dark
// background or darker on a pale one where it does not; it never turns into another hue.
TEST(Look, FixedTextColoursStayReadable) {
  const QColor activeTab(0, 0, 240);
  struct Case {
    QColor wanted, background;
    bool kept;
  };
  const Case cases[] = {
      {activeTab, QColor(240, 240, 240), true},  // the light palette's window
      {activeTab, QColor(45, 47, 51), false},    // a dark palette's window
      {QColor(255, 255, 0), Qt::white, false},   // yellow on white
      {Qt::black, QColor(170, 255, 170), true},  // the chooser's selected option
  };
  for (const Case& c : cases) {
    const QColor shown = readable_on(c.wanted, c.background);
    EXPECT_EQ(shown == c.wanted, c.kept) << c.wanted.name().toStdString();
    // Readable: far enough from the background in lightness to tell the letters.
    EXPECT_GE(std::abs(shown.lightness() - c.background.lightness()), 100)
        << c.wanted.name().toStdString() << " on " << c.background.name().toStdString();
    if (!c.kept && c.wanted.hsvHue() >= 0 && shown.hsvSaturation() > 0) {
      EXPECT_NEAR(shown.hsvHue(), c.wanted.hsvHue(), 2) << c.wanted.name().toStdString();
    }
  }
}

// The keyboard focus shows in the dark palette too: the frame Fusion draws around the focused
// control (the highlight, a shade darker) stands out from the window and from the fields, and
// selected text stays readable on the highlight.
TEST(Look, FocusFrameStandsOutInTheDarkPalette) {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  const QPalette before = app->palette();
  QStyle* style = app->style();
  const QString styleName = style ? style->name() : QString();
  use_dark_palette(*app);
  const QPalette p = app->palette();
  const QColor frame = p.color(QPalette::Highlight).darker(125);
  EXPECT_GE(contrast_ratio(frame, p.color(QPalette::Window)), 3.0);
  EXPECT_GE(contrast_ratio(frame, p.color(QPalette::Base)), 3.0);
  EXPECT_GE(contrast_ratio(p.color(QPalette::HighlightedText), p.color(QPalette::Highlight)), 4.5);
  app->setPalette(before);
  if (!styleName.isEmpty()) app->setStyle(styleName);
}

}  // namespace
}  // namespace sonarik
