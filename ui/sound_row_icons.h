// Icons of the sound rows' buttons: the desktop's icon theme where it has them, otherwise small
// drawings of the program's own.
#pragma once

#include <QIcon>

namespace sonarik {

QIcon open_sound_icon();
QIcon remove_sound_icon();
QIcon play_sound_icon();

}  // namespace sonarik
