// How the program names the size of an SD card.
#pragma once

#include <string>

namespace sonarik {

// The size in GB shown in the SD frame caption: the byte count in GB rounded half to even, then
// moved to the nearest common card size for the ranges that marketing sizes fall into.
int card_size_gb(double bytes);

// The size a drive entry of the SD menu shows: the GB figure scaled by the factor between the
// card's bytes and what the card is sold as, rounded to a whole number, with one decimal ("16.0").
std::string drive_menu_size_text(double bytes);

}  // namespace sonarik
