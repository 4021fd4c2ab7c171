#include "ui/sound_pages.h"

#include <QWidget>

#ifdef SONARIK_HAS_SOUND_LIST
#include "ui/sound_list_page.h"
#endif

namespace sonarik {

QWidget* make_sound_page(MainContext& context, int page, QWidget* parent) {
#ifdef SONARIK_HAS_SOUND_LIST
  return new SoundListPage(context, page, parent);
#else
  (void)context;
  auto* list = new QWidget(parent);
  list->setObjectName(QString("pic_sounds_page(%1)").arg(page));
  return list;
#endif
}

}  // namespace sonarik
