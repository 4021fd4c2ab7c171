#include "ui/tab_colours.h"

#include <QColor>
#include <QTabBar>
#include <QTabWidget>

#include "ui/look.h"

namespace sonarik {
namespace {

const QColor kActiveTabText(0, 0, 240);

void colour_tabs(QTabBar* bar) {
  for (int i = 0; i < bar->count(); ++i)
    bar->setTabTextColor(i,
                         i == bar->currentIndex()
                             ? readable_on(kActiveTabText, bar->palette().color(QPalette::Window))
                             : QColor());
}

}  // namespace

void use_tab_colours(QTabWidget* tabs) {
  QTabBar* bar = tabs->tabBar();
  QObject::connect(bar, &QTabBar::currentChanged, bar, [bar] { colour_tabs(bar); });
  colour_tabs(bar);
}

}  // namespace sonarik
