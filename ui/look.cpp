#include "ui/look.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>
#include <cmath>

namespace sonarik {
namespace {

// Relative luminance and contrast ratio as the usual accessibility guidelines define them; 4.5
// is their figure for normal text.
constexpr double kReadableContrast = 4.5;

double channel(double value) {
  const double v = value / 255.0;
  return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c) {
  return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

QColor mixed(const QColor& from, const QColor& to, double share) {
  auto mix = [share](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
  return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                mix(from.blue(), to.blue()));
}

}  // namespace

double contrast_ratio(const QColor& a, const QColor& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readable_on(const QColor& wanted, const QColor& background) {
  if (contrast_ratio(wanted, background) >= kReadableContrast) return wanted;
  const QColor pole = luminance(background) < 0.5 ? QColor(Qt::white) : QColor(Qt::black);
  for (int step = 1; step <= 10; ++step) {
    const QColor moved = mixed(wanted, pole, step / 10.0);
    if (contrast_ratio(moved, background) >= kReadableContrast) return moved;
  }
  return pole;
}

void use_dark_palette(QApplication& app) {
  app.setStyle(QStyleFactory::create("Fusion"));
  const QColor window(45, 47, 51), base(30, 31, 34), text(230, 230, 230), dim(140, 140, 140);
  QPalette p;
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::ToolTipBase, base);
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::PlaceholderText, dim);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, QColor(58, 60, 65));
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::BrightText, QColor(255, 90, 90));
  p.setColor(QPalette::Light, QColor(80, 82, 88));
  p.setColor(QPalette::Midlight, QColor(66, 68, 73));
  p.setColor(QPalette::Mid, QColor(90, 92, 98));
  p.setColor(QPalette::Dark, QColor(20, 20, 22));
  p.setColor(QPalette::Shadow, Qt::black);
  p.setColor(QPalette::Link, QColor(110, 170, 255));
  p.setColor(QPalette::LinkVisited, QColor(180, 140, 255));
  // Fusion draws the focus frame in the highlight, a shade darker: a light blue keeps that frame
  // plain to see on the dark window and fields, and selected text reads in black on it.
  p.setColor(QPalette::Highlight, QColor(100, 165, 245));
  p.setColor(QPalette::HighlightedText, Qt::black);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, dim);
  app.setPalette(p);
}

}  // namespace sonarik
