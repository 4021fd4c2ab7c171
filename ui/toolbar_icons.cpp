#include "ui/toolbar_icons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <functional>

#include "ui/look.h"

namespace sonarik {
namespace {

using Drawing = std::function<void(QPainter&)>;

// The drawings' outlines and wires: dark slate on a light toolbar, lightened on a dark one so the
// shapes keep their edges.
QColor line_colour() {
  return readable_on(QColor(40, 48, 64), QGuiApplication::palette().color(QPalette::Window));
}

// Drawn on a 24 x 24 grid and scaled, so the icons stay sharp at any device pixel ratio.
QPixmap drawn(const Drawing& draw, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 24.0, size / 24.0);
  p.setPen(QPen(line_colour(), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  draw(p);
  return pixmap;
}

QIcon drawn_icon(const Drawing& draw) {
  QIcon icon;
  for (int size : {16, 24, 32, 48}) icon.addPixmap(drawn(draw, size));
  return icon;
}

void page(QPainter& p) {
  QPainterPath path;
  path.moveTo(5, 2.5);
  path.lineTo(14, 2.5);
  path.lineTo(19, 7.5);
  path.lineTo(19, 21.5);
  path.lineTo(5, 21.5);
  path.closeSubpath();
  p.setBrush(Qt::white);
  p.drawPath(path);
  p.drawPolyline(QPolygonF({{14, 2.5}, {14, 7.5}, {19, 7.5}}));
}

void disk(QPainter& p) {
  p.setBrush(QColor(70, 110, 190));
  p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(7, 3.5, 10, 6));
  p.setBrush(QColor(220, 226, 236));
  p.drawRect(QRectF(6.5, 13, 11, 7.5));
}

void new_project(QPainter& p) {
  page(p);
  p.setPen(QPen(QColor(30, 140, 60), 2));
  p.drawLine(QPointF(12, 11), QPointF(12, 18));
  p.drawLine(QPointF(8.5, 14.5), QPointF(15.5, 14.5));
}

void open_project(QPainter& p) {
  p.setBrush(QColor(235, 190, 80));
  p.drawPolygon(QPolygonF({{2.5, 6}, {9, 6}, {11, 8}, {21.5, 8}, {21.5, 19.5}, {2.5, 19.5}}));
  p.setBrush(QColor(250, 215, 120));
  p.drawPolygon(QPolygonF({{2.5, 19.5}, {6, 11}, {23, 11}, {19.5, 19.5}}));
}

void save_as(QPainter& p) {
  disk(p);
  p.setPen(QPen(QColor(200, 80, 30), 2.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(13, 21), QPointF(21.5, 12.5));
}

void print(QPainter& p) {
  p.setBrush(Qt::white);
  p.drawRect(QRectF(7, 3, 10, 7));
  p.setBrush(QColor(150, 158, 172));
  p.drawRoundedRect(QRectF(3, 9.5, 18, 8), 2, 2);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(7, 14, 10, 7.5));
}

void sd_card(QPainter& p) {
  p.setBrush(QColor(60, 70, 90));
  p.drawPolygon(QPolygonF({{6, 2.5}, {15, 2.5}, {19, 6.5}, {19, 21.5}, {6, 21.5}}));
  p.setPen(QPen(QColor(235, 200, 80), 1.6));
  for (double x : {9.0, 11.5, 14.0}) p.drawLine(QPointF(x, 4.5), QPointF(x, 8));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(240, 240, 245));
  p.drawRect(QRectF(8, 12, 9, 7));
}

void cable(QPainter& p) {
  p.setBrush(QColor(90, 100, 120));
  p.drawRoundedRect(QRectF(3, 8, 8, 8), 1.5, 1.5);
  p.drawRect(QRectF(11, 10, 3, 4));
  p.setPen(QPen(line_colour(), 1.8, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  QPainterPath wire;
  wire.moveTo(14, 12);
  wire.cubicTo(19, 12, 17, 20, 22, 20);
  p.drawPath(wire);
  p.drawLine(QPointF(0.5, 10.5), QPointF(3, 10.5));
  p.drawLine(QPointF(0.5, 13.5), QPointF(3, 13.5));
}

void speaker(QPainter& p) {
  p.setBrush(QColor(70, 110, 190));
  p.drawPolygon(QPolygonF({{3, 9}, {7, 9}, {12, 4.5}, {12, 19.5}, {7, 15}, {3, 15}}));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(10, 8, 8, 8), -60 * 16, 120 * 16);
  p.drawArc(QRectF(8, 4.5, 14, 15), -60 * 16, 120 * 16);
}

void manual(QPainter& p) {
  page(p);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 40, 40));
  p.drawRect(QRectF(3, 12, 13, 7));
  p.setPen(Qt::white);
  QFont font = p.font();
  font.setPixelSize(6);
  font.setBold(true);
  p.setFont(font);
  p.drawText(QRectF(3, 12, 13, 7), Qt::AlignCenter, "PDF");
}

struct ToolbarIcon {
  std::string_view key;
  const char* themeName;
  void (*draw)(QPainter&);
};

constexpr ToolbarIcon kIcons[] = {
    {"New", "document-new", new_project},   {"Open", "document-open", open_project},
    {"Save", "document-save", disk},        {"Save_as", "document-save-as", save_as},
    {"Print", "document-print", print},     {"SD_Card", "media-flash", sd_card},
    {"Datenkabel", "network-wired", cable}, {"Sound_Simulation", "audio-volume-high", speaker},
    {"PDF", "help-contents", manual},
};

}  // namespace

QIcon toolbar_icon(std::string_view key) {
  for (const ToolbarIcon& icon : kIcons)
    if (icon.key == key) return QIcon::fromTheme(icon.themeName, drawn_icon(icon.draw));
  return {};
}

}  // namespace sonarik
