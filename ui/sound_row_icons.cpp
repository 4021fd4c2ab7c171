#include "ui/sound_row_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace sonarik {
namespace {

constexpr int kSize = 16;

template <typename Draw>
QIcon drawn(Draw draw) {
  QPixmap pixmap(kSize * 2, kSize * 2);
  pixmap.setDevicePixelRatio(2);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  draw(p);
  return QIcon(pixmap);
}

}  // namespace

QIcon open_sound_icon() {
  return QIcon::fromTheme("document-open", drawn([](QPainter& p) {
                            p.setPen(QPen(QColor(150, 110, 30), 1));
                            p.setBrush(QColor(240, 200, 90));
                            QPainterPath folder;
                            folder.moveTo(1.5, 3.5);
                            folder.lineTo(6.5, 3.5);
                            folder.lineTo(8, 5);
                            folder.lineTo(14.5, 5);
                            folder.lineTo(14.5, 13.5);
                            folder.lineTo(1.5, 13.5);
                            folder.closeSubpath();
                            p.drawPath(folder);
                          }));
}

QIcon remove_sound_icon() {
  return QIcon::fromTheme("edit-delete", drawn([](QPainter& p) {
                            p.setPen(QPen(QColor(190, 40, 40), 2.2, Qt::SolidLine, Qt::RoundCap));
                            p.drawLine(QPointF(4, 4), QPointF(12, 12));
                            p.drawLine(QPointF(12, 4), QPointF(4, 12));
                          }));
}

QIcon play_sound_icon() {
  return QIcon::fromTheme("media-playback-start", drawn([](QPainter& p) {
                            p.setPen(Qt::NoPen);
                            p.setBrush(QColor(40, 140, 60));
                            const QPointF triangle[] = {{4, 2.5}, {13.5, 8}, {4, 13.5}};
                            p.drawPolygon(triangle, 3);
                          }));
}

}  // namespace sonarik
