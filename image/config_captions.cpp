// The captions of the configuration page's check boxes and options, by language text number.
#include <string>

#include "core/language_table.h"
#include "core/text.h"
#include "image/config_edit.h"

namespace sonarik {
namespace {

// Controls `name(first..last)` show text `text`, then a blank and text `second` when it is set,
// then `suffix`.
struct CaptionRow {
  const char* name;
  int first, last;
  int text;
  int second = 0;
  const char* suffix = "";
};

constexpr CaptionRow kCaptions[] = {
    {"chk_cv004", 0, 0, 501},
    {"chk_cv004", 1, 1, 502},
    {"chk_cv004", 2, 2, 99},
    {"chk_cv004", 3, 3, 98},
    {"chk_cv004", 6, 6, 644},
    {"chk_cv004", 7, 7, 161},
    {"chk_cv005", 0, 0, 164},
    {"chk_cv005", 1, 1, 74},
    {"chk_cv005", 2, 2, 197},
    {"chk_cv005", 3, 3, 351},
    {"chk_cv005", 4, 4, 72},
    {"chk_cv005", 5, 5, 137},
    {"chk_cv005", 6, 6, 384},
    {"chk_cv005", 7, 7, 385},
    {"chk_cv006", 0, 0, 378},
    {"chk_cv006", 1, 1, 379},
    {"chk_cv006", 4, 5, 393},
    {"chk_cv006", 6, 7, 403},
    {"chk_cv007", 0, 0, 405},
    {"chk_cv007", 1, 1, 195},
    {"chk_cv007", 4, 5, 393},
    {"chk_cv007", 6, 7, 403},
    {"chk_cv008", 1, 1, 618},
    {"chk_cv008", 2, 2, 458},
    {"chk_cv008", 3, 3, 73},
    {"chk_cv008", 4, 4, 137},
    {"chk_cv008", 5, 5, 494},
    {"chk_cv008", 6, 6, 506},
    {"chk_cv008", 7, 7, 507},
    {"chk_cv009", 0, 0, 461},
    {"chk_cv009", 1, 1, 462},
    {"chk_cv142", 1, 1, 503},
    {"chk_cv142", 8, 8, 503},
    {"chk_cv470", 1, 1, 536},
    {"chk_cv470", 2, 2, 542},
    {"chk_cv470", 3, 3, 567},
    {"chk_cv470", 4, 4, 164},
    {"chk_cv470", 5, 5, 561},
    {"chk_cv470", 6, 6, 562},
    {"chk_cv471", 4, 5, 393},
    {"chk_cv471", 6, 7, 403},
    {"chk_cv472", 0, 0, 620},
    {"chk_cv472", 1, 1, 623},
    {"chk_cv472", 2, 2, 221},
    {"chk_cv472", 3, 3, 634},
    {"chk_cv472", 4, 4, 635},
    {"chk_cv472", 6, 6, 645},
    {"chk_cv472", 7, 7, 526},
    {"chk_cv475", 0, 0, 649},
    {"chk_cv475", 1, 1, 650},
    {"chk_cv475", 2, 2, 155},
    {"chk_cv475", 3, 3, 657},
    {"chk_cv475", 4, 7, 655},
    {"chk_cv476", 0, 0, 665},
    {"chk_cv476", 1, 1, 676},
    {"chk_cv476", 2, 2, 677},
    {"chk_cv476", 3, 3, 675},
    {"chk_cv476", 4, 4, 635},
    {"chk_cv476", 5, 5, 696},
    {"chk_cv476", 6, 6, 708},
    {"chk_cv476", 7, 7, 709},
    {"chk_cv477", 0, 0, 697},
    {"chk_cv477", 1, 1, 698},
    {"chk_cv477", 2, 2, 699},
    {"chk_cv477", 3, 3, 715},
    {"chk_cv477", 4, 4, 717},
    {"chk_cv477", 5, 5, 719},
    {"chk_cv477", 6, 6, 720},
    {"chk_cv478", 0, 1, 655},
    {"chk_cv478", 4, 5, 393},
    {"chk_cv478", 6, 7, 403},
    {"chk_cv479", 0, 0, 733},
    {"chk_cv479", 1, 1, 514},
    {"chk_cv479", 3, 3, 738},
    {"chk_cv479", 4, 4, 739},
    {"chk_servoweg", 0, 1, 393},
    {"chk_anker_auto", -1, -1, 504},
    {"chk_blinker_auto_off", -1, -1, 102},
    {"chk_bremslichtnachleuchten", -1, -1, 100},
    {"chk_nautic_memory", 0, 23, 448},
    {"chk_nautic2_memory", 0, 23, 448},
    {"opt_cv_473", 0, 0, 14, 105},
    {"opt_cv_473", 1, 1, 14, 106},
    {"opt_cv_473", 2, 2, 14, 107},
    {"opt_cv_473", 3, 3, 14, 108},
    {"opt_cv_473", 4, 4, 513, 105},
    {"opt_cv_473", 5, 5, 513, 106},
    {"opt_cv_473", 6, 6, 513, 107},
    {"opt_cv_473", 7, 7, 513, 108},
    {"opt_cv_474", 0, 0, 97, 105},
    {"opt_cv_474", 1, 1, 97, 106},
    {"opt_cv_474", 2, 2, 97, 107},
    {"opt_cv_474", 3, 3, 97, 108},
    {"opt_cv_474", 4, 4, 35, 105},
    {"opt_cv_474", 5, 5, 35, 647},
    {"opt_cv_474", 6, 6, 35, 107},
    {"opt_cv_474", 7, 7, 35, 648},
    {"opt_servo1", 0, 0, 390},
    {"opt_servo1", 1, 1, 391},
    {"opt_servo2", 0, 0, 390},
    {"opt_servo2", 1, 1, 391},
    {"opt_servo3", 0, 0, 390},
    {"opt_servo3", 1, 1, 391},
    {"opt_servo4", 0, 0, 390},
    {"opt_servo4", 1, 1, 391},
    {"opt_servo1_s", 0, 0, 390},
    {"opt_servo1_s", 1, 1, 391},
    {"opt_servo2_s", 0, 0, 390},
    {"opt_servo2_s", 1, 1, 391},
    {"opt_ir_servo1", 0, 0, 390},
    {"opt_ir_servo1", 2, 2, 390},
    {"opt_ir_servo1", 1, 1, 391},
    {"opt_ir_servo1", 3, 3, 391},
    {"opt_ir_servo2", 0, 0, 390},
    {"opt_ir_servo2", 2, 2, 390},
    {"opt_ir_servo2", 1, 1, 391},
    {"opt_ir_servo2", 3, 3, 391},
    {"opt_ir_servo1", 4, 4, 724},
    {"opt_ir_servo1", 5, 5, 725},
    {"opt_servo1_seq", 0, 0, 463},
    {"opt_servo1_seq", 1, 1, 464},
    {"opt_servo2_seq", 0, 0, 463},
    {"opt_servo2_seq", 1, 1, 464},
    {"opt_zufallsound", 0, 0, 565},
    {"opt_zufallsound", 1, 1, 564},
    {"opt_lichtmodul", 0, 0, 729},
    {"opt_lichtmodul", 1, 1, 730},
    {"opt_lichtmodul", 2, 2, 731},
};

// Text 635 names driving sound 1; the CV476 box says the same of driving sound 2, the CV472
// box of the driving sound as such.
constexpr int kDrivingSoundOneText = 635;

}  // namespace

std::string control_caption(const LanguageTable& texts, const ControlId& id) {
  const int index = id.index.value_or(-1);
  for (const CaptionRow& row : kCaptions) {
    if (id.name != row.name || index < row.first || index > row.last) continue;
    std::string caption = texts.text(row.text);
    if (row.text == kDrivingSoundOneText)
      caption = replace_all(caption, "1 ", id.name == "chk_cv476" ? "2 " : "");
    if (row.second != 0) caption += " " + texts.text(row.second);
    return caption + row.suffix;
  }
  return {};
}

}  // namespace sonarik
