#include "image/config_page_table.h"

#include <algorithm>
#include <array>
#include <deque>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string>

#include "core/cv_blocks.h"
#include "core/cv_catalogue.h"
#include "core/language_table.h"
#include "core/output_type_fields.h"
#include "core/project.h"
#include "image/config_page_rules.h"
#include "image/output_types.h"

namespace sonarik {
namespace {

// Fixed caption pieces made from numbers (" 3:", "Prop #7"); the views into them stay valid
// for the whole run because the table is built once.
std::string_view keep(std::string text) {
  static std::deque<std::string> pool;
  pool.push_back(std::move(text));
  return pool.back();
}

std::string_view number_text(int n, std::string_view before = {}, std::string_view after = {}) {
  return keep(std::string(before) + std::to_string(n) + std::string(after));
}

PageControl make(WidgetKind kind, std::string_view name, int index) {
  PageControl c;
  c.kind = kind;
  c.name = name;
  c.index = index;
  return c;
}

PageControl field(int n) {
  return make(WidgetKind::NumberField, "txt_cv", n);
}

PageControl label(int index, int caption, std::string_view suffix = {}, int caption2 = -1) {
  PageControl c = make(WidgetKind::Label, "Label1", index);
  c.caption = caption;
  c.caption2 = caption2;
  c.suffix = suffix;
  return c;
}

PageControl named_label(std::string_view name, int index, int caption,
                        std::string_view suffix = {}) {
  PageControl c = label(index, caption, suffix);
  c.name = name;
  return c;
}

// The caption of setting `cv`, as its row names it; the label is `Label1(labelIndex)`, or
// `lab_cv(cv)` for a setting without a label number of its own.
PageControl caption_of(int cv, int labelIndex = -1) {
  const CvEntry* entry = find_cv(cv);
  if (!entry || entry->caption < 0)
    throw std::logic_error("the page captions CV" + std::to_string(cv) + ", which has no caption");
  return labelIndex < 0 ? named_label("lab_cv", cv, entry->caption)
                        : label(labelIndex, entry->caption);
}

PageControl check(std::string_view name, int index, int caption,
                  CaptionTweak tweak = CaptionTweak::None) {
  PageControl c = make(WidgetKind::CheckBox, name, index);
  c.caption = caption;
  c.tweak = tweak;
  return c;
}

// A check box that is no bit of its own: checked while its setting is not 0.
PageControl value_check(std::string_view name, int caption) {
  PageControl c = check(name, -1, caption);
  c.index = -1;
  return c;
}

PageControl option(std::string_view name, int index, int caption, int caption2 = -1) {
  PageControl c = make(WidgetKind::OptionButton, name, index);
  c.caption = caption;
  c.caption2 = caption2;
  return c;
}

// A pair of options on bit `bit` of setting `cv`: the even one clears it, the odd one sets it.
PageControl bit_option(std::string_view name, int index, int cv, int bit, int caption) {
  PageControl c = option(name, index, caption);
  c.cv = cv;
  c.bit = bit;
  c.bitOn = index % 2 == 1;
  return c;
}

// A list whose row is the value of setting `cv`.
PageControl list(std::string_view name, int index, int cv) {
  PageControl c = make(WidgetKind::List, name, index);
  c.cv = cv;
  return c;
}

PageControl picker(int index) {
  return make(WidgetKind::FunctionPicker, "uctr_funktion", index);
}

PageControl reset(int index) {
  PageControl c = make(WidgetKind::ResetButton, "cmd_reset", index);
  c.caption = 691;
  return c;
}

class FrameBuilder {
 public:
  FrameBuilder(int number, int caption, std::string_view suffix = {}, int caption2 = -1) {
    frame_.number = number;
    frame_.caption = caption;
    frame_.suffix = suffix;
    frame_.caption2 = caption2;
  }
  // A line of setting `cv`: its caption, its field, then `after` (a unit, a second setting).
  FrameBuilder& setting(int cv, int labelIndex = -1,
                        std::initializer_list<PageControl> after = {}) {
    row({caption_of(cv, labelIndex), field(cv)});
    for (PageControl c : after) {
      c.newRow = false;
      add(c);
    }
    return *this;
  }
  FrameBuilder& row(std::initializer_list<PageControl> controls) {
    bool first = true;
    for (PageControl c : controls) {
      c.newRow = first;
      first = false;
      frame_.controls.push_back(c);
    }
    return *this;
  }
  // Everything that follows belongs to proportional channel `channel` only.
  FrameBuilder& channel(int channel) {
    channel_ = channel;
    return *this;
  }
  PageFrame done() { return frame_; }
  FrameBuilder& add(PageControl c) {
    c.channel = channel_;
    frame_.controls.push_back(c);
    return *this;
  }

 private:
  PageFrame frame_;
  int channel_ = 0;
};

// A slider over setting `cv`.
PageControl slider(std::string_view name, int index, int cv) {
  PageControl c = make(WidgetKind::Slider, name, index);
  c.cv = cv;
  return c;
}

PageControl slider_label(std::string_view sliderName, int index) {
  return make(WidgetKind::SliderLabel, sliderName == "sli_servo" ? "lab_servo" : "lab_ir_servo",
              index);
}

struct ServoLayout {
  std::string_view sliders;          // "sli_servo" or "sli_ir_servo"
  std::vector<int> positionSliders;  // first is the home position
  std::vector<int> positionLabels;   // Label1 index of each position row
  int speedSlider, speedLabel, slowLabel, fastLabel;
  int firstPositionCv, speedCv;  // positions take every second setting from the first on
};

void add_servo_positions(FrameBuilder& f, const ServoLayout& s) {
  for (size_t i = 0; i < s.positionSliders.size(); ++i) {
    const int text = i == 0 ? 382 : 383;
    const std::string_view suffix[] = {"", " #1:", " #2:", " #3:", " #4:"};
    const int cv = s.firstPositionCv + 2 * static_cast<int>(i);
    f.row({label(s.positionLabels[i], text, suffix[i]), slider(s.sliders, s.positionSliders[i], cv),
           slider_label(s.sliders, s.positionSliders[i])});
  }
  f.row({label(s.speedLabel, 228), slider(s.sliders, s.speedSlider, s.speedCv)});
  f.row({label(s.slowLabel, 388), label(s.fastLabel, 389)});
}

std::vector<int> numbers(int first, int count, int step = 1) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(first + i * step);
  return out;
}

// Multiswitch switch assignment: 24 positions, each with its switch picture, label, picker and
// memory box.
PageFrame multiswitch_frame(int number, std::string_view suffix, std::string_view pictures,
                            std::string_view labels, int firstPicker, std::string_view memoryName,
                            PageControl enable, int resetButton) {
  FrameBuilder f(number, 38, suffix);
  f.row({enable});
  // Switches 1..6 on the left, 7..12 beside them.
  for (int r = 0; r < 12; ++r)
    for (int p : {r, r + 12}) {
      PageControl picture = make(WidgetKind::SwitchPicture, pictures, p);
      picture.newRow = p == r;
      f.add(picture);
      PageControl memory = check(memoryName, p, 448);
      PageControl name = named_label(labels, p, 122, number_text(p / 2 + 1, " ", " "));
      name.caption2 = p % 2 == 0 ? 123 : 124;
      name.suffix2 = ":";
      name.tweak = CaptionTweak::NoBlank;
      name.newRow = false;
      PageControl position = picker(firstPicker + p);
      position.newRow = memory.newRow = false;
      f.add(name).add(position).add(memory);
    }
  f.row({reset(resetButton)});
  return f.done();
}

PageFrame manual_timing_frame(int number, int firstField, std::array<int, 8> labels) {
  FrameBuilder f(number, 39);
  const int texts[] = {138, 139, 140, 141, 142, 143, 144, 145};
  for (int i = 0; i < 8; ++i) f.row({label(labels[i], texts[i]), field(firstField + i)});
  return f.done();
}

// A numbered row caption "1".."64" without a text of its own.
PageControl number_label(std::string_view name, int index, int number) {
  PageControl c = named_label(name, index, -1, number_text(number));
  return c;
}

// A line of a control pad's frame under the headings of key 2, where the pad type decides.
PageControl pad_line(int index) {
  PageControl line = make(WidgetKind::Line, "Line1", index);
  line.column = 3;
  return line;
}

// A control pad: its enable box, type list and 48 pickers in four columns (key 1 short and
// long, key 2 short and long) of twelve rows; two lines frame the pickers of key 2.
PageFrame pad_frame(int number, int pad, PageControl enable, int typeLabel, int firstPicker,
                    std::array<int, 4> headings, std::array<int, 2> lines, int resetButton) {
  FrameBuilder f(number, 706, pad == 0 ? " 1" : " 2");
  f.row({enable});
  f.row({label(typeLabel, 710), list("cmb_pad_typ", pad, pad_type_cv(pad))});
  const int keyText[] = {707, 707, 707, 707};
  const std::string_view key[] = {"1", "1", "2", "2"};
  const int timeText[] = {520, 521, 520, 521};
  for (int h = 0; h < 4; ++h) {
    PageControl heading = label(headings[h], keyText[h], key[h], timeText[h]);
    heading.column = h + 1;
    heading.newRow = h == 0;
    f.add(heading);
  }
  f.row({pad_line(lines[0])});
  for (int r = 0; r < 12; ++r)
    f.row({number_label("lab_pad_zeile", pad * 12 + r, r + 1), picker(firstPicker + 4 * r),
           picker(firstPicker + 4 * r + 1), picker(firstPicker + 4 * r + 2),
           picker(firstPicker + 4 * r + 3)});
  f.row({pad_line(lines[1])});
  f.row({reset(resetButton)});
  return f.done();
}

PageFrame servo_frame(int number, int caption, std::string_view suffix,
                      std::initializer_list<PageControl> direct,
                      std::initializer_list<PageControl> head, const ServoLayout& servo,
                      std::initializer_list<PageControl> tail) {
  FrameBuilder f(number, caption, suffix);
  if (direct.size() > 0) f.row(direct);
  for (const PageControl& c : head) f.row({c});
  add_servo_positions(f, servo);
  for (const PageControl& c : tail) f.row({c});
  return f.done();
}

// A direct control row: the list of sources and the travel of the direct control in percent.
PageControl direct_list(int index) {
  return list("cmb_servo_direkt", index, direct_servo_cv(index));
}

std::vector<PageFrame> build_frames() {
  std::vector<PageFrame> frames;
  const auto add = [&](PageFrame f) { frames.push_back(std::move(f)); };

  // General tab.
  add(FrameBuilder(0, 32)
          .row({check("chk_cv007", 0, 405)})
          .row({check("chk_cv476", 0, 665)})
          .row({check("chk_cv476", 5, 696)})
          .row({check("chk_cv477", 6, 720)})
          .row({check("chk_cv479", 1, 514)})
          .row({label(219, 529), picker(437)})
          .done());
  add(FrameBuilder(1, 128)
          .setting(210, 22)
          .row({label(306, 737, " (%):"), field(215)})
          .row({label(23, 162), list("cmb_lautstaerkereduzierung", -1, 211)})
          .row({label(27, 160), list("cmb_prop_volume", -1, 216)})
          .done());
  add(FrameBuilder(2, 376)
          .row({label(225, 673), list("cmb_akku", -1, 48)})
          .row({caption_of(213, 25), field(213), label(249, 678, ":"), field(266)})
          .row({caption_of(212, 24), field(212), caption_of(267, 248), field(267)})
          .row({check("chk_cv006", 0, 378)})
          .row({check("chk_cv006", 1, 379)})
          .done());
  {
    FrameBuilder f(3, 606);
    const int headings[] = {169, 176, 180, 184};
    const int rowLabels[4][3] = {
        {170, 171, 172}, {175, 174, 173}, {179, 178, 177}, {183, 182, 181}};
    for (int m = 0; m < 4; ++m) {
      f.row({label(headings[m], 606, number_text(m + 1, " "))});
      for (int k = 0; k < 3; ++k)
        f.row({label(rowLabels[m][k], 607,
                     k == 0   ? " 1:"
                     : k == 1 ? " 2:"
                              : " 3:"),
               picker(264 + 3 * m + k)});
    }
    add(f.done());
  }
  add(FrameBuilder(21, 489)
          .row({check("chk_cv007", 1, 195)})
          .row({check("chk_cv479", 3, 738)})
          .done());
  add(FrameBuilder(47, 716).row({check("chk_cv477", 4, 717)}).setting(126, 281).done());
  add(FrameBuilder(51, 728)
          .row({option("opt_lichtmodul", 0, 729)})
          .row({option("opt_lichtmodul", 1, 730)})
          .row({option("opt_lichtmodul", 2, 731)})
          .done());

  // Speed controller tab.
  add(FrameBuilder(5, 609)
          .row({check("chk_cv004", 6, 644)})
          .row({check("chk_cv005", 2, 197)})
          .row({check("chk_cv475", 0, 649)})
          .row({check("chk_cv475", 1, 650)})
          .row({check("chk_cv472", 2, 221)})
          .done());
  add(FrameBuilder(6, 33)
          .row({check("chk_cv004", 0, 501)})
          .row({check("chk_cv004", 1, 502)})
          .row({check("chk_cv142", 8, 503)})
          .done());
  {
    FrameBuilder load(7, 97), inertia(8, 14), brake(10, 35);
    const int loadTexts[] = {105, 106, 107, 108};
    const int brakeTexts[] = {105, 647, 107, 648};
    for (int i = 0; i < 4; ++i) {
      load.row({option("opt_cv_474", i, 97, loadTexts[i])});
      inertia.row({option("opt_cv_473", i, 14, loadTexts[i])});
      brake.row({option("opt_cv_474", i + 4, 35, brakeTexts[i])});
    }
    brake.row({check("chk_cv472", 7, 526)});
    FrameBuilder steering(9, 15);
    for (int i = 0; i < 4; ++i) steering.row({option("opt_cv_473", i + 4, 513, loadTexts[i])});
    steering.row({check("chk_cv477", 3, 715)})
        .row({check("chk_cv472", 6, 645)})
        .setting(260, 130, {label(133, 527)})
        .setting(261, 129, {label(134, 527)});
    add(load.done());
    add(inertia.done());
    add(steering.done());
    add(brake.done());
  }
  add(FrameBuilder(11, 101).row({reset(4)}).done());

  // Driving sound tab.
  add(FrameBuilder(12, 41)
          .row({check("chk_cv005", 0, 164)})
          .row({check("chk_cv479", 0, 733)})
          .row({check("chk_cv004", 7, 161)})
          // Two fields to a line, so the frame leaves the diagram below it room.
          .row({caption_of(12, 2), field(12), caption_of(13, 3), field(13)})
          .setting(202, 50, {label(70, 166)})
          .row({caption_of(203, 4), field(203), caption_of(204, 5), field(204)})
          .row({caption_of(208, 21), field(208), caption_of(47, 71), field(47)})
          .row({label(10, 163), list("cmb_lichtflackern", -1, 209)})
          .done());
  add(FrameBuilder(13, 19, " 2")
          .row({label(145, 151), list("cmb_fahrsound_2", -1, 95)})
          .setting(97, 146)
          .setting(96, 144, {named_label("lab_einheit", 0, -1, "ms")})
          .setting(98, 147, {named_label("lab_einheit", 1, 527)})
          .row({check("chk_cv470", 4, 164)})
          .row({check("chk_cv470", 5, 561)})
          .row({check("chk_cv470", 6, 562)})
          .setting(94, 185, {label(186, 166)})
          .done());
  add(FrameBuilder(14, 42)
          .setting(10, 0)
          .setting(11, 1)
          .row({label(51, 146, "", 147), list("cmb_fg_vw", -1, 14)})
          .row({label(52, 146, "", 148), list("cmb_fg_rw", -1, 15)})
          .row({check("chk_cv008", 5, 494)})
          .row({check("chk_cv470", 2, 542)})
          .done());

  {
    // Random sounds: the times and the situations in which each of the eight may play.
    FrameBuilder f(15, 22);
    PageControl times = label(34, 114), sound = label(30, 115);
    times.column = 1;
    sound.column = 5;
    f.row({times, sound});
    const int headings[][2] = {{11, 116}, {12, 117}, {28, 118}, {29, 119}, {32, 120}, {31, 121}};
    for (int h = 0; h < 6; ++h) {
      PageControl heading = label(headings[h][0], headings[h][1]);
      heading.column = h + 1;
      heading.newRow = h == 0;
      f.add(heading);
    }
    for (int n = 1; n <= 8; ++n)
      f.row({label(12 + n, 113, number_text(n, " ", ":")), field(106 + 2 * n), field(107 + 2 * n),
             check("chk_zufall_stand", n, -1), check("chk_zufall_fahrt", n, -1),
             check("chk_zufall_fg_aus", n, -1), check("chk_zufall_fg_ein", n, -1)});
    f.row({label(151, 563)})
        .row({bit_option("opt_zufallsound", 0, 9, 7, 565)})
        .row({bit_option("opt_zufallsound", 1, 9, 7, 564)})
        .row({check("chk_cv472", 0, 620)});
    add(f.done());
  }

  // Expansion module tab.
  {
    FrameBuilder f(16, 37);
    const int motorTexts[] = {1050, 1051, 1052, 1053};  // left/right, pump, channel, smoke
    for (int i = 0; i < 4; ++i) f.row({option("opt_zrb_motor", i, motorTexts[i])});
    f.row({label(63, 151), list("cmb_zrb_motor", 0, 693)})
        .setting(690, 299, {label(300, 527)})
        .row({label(194, 626), list("cmb_zrb_motor", 1, 694), field(698), label(216, 527)})
        .setting(691, 202)
        .setting(692, 189)
        .row({check("chk_cv472", 5, 1055)})
        .row({check("chk_cv009", 4, 1056), field(1047)})
        .setting(695, 204)
        .setting(696, 205)
        .setting(697, 206)
        .setting(219, 203);
    f.row({named_label("lab_zrb_ausgaenge", -1, 223, ":")});
    for (int k = 0; k < 10; ++k) {
      PageControl box = check("chk_cv700", k, -1);
      box.suffix = number_text(k + 1, "#");
      box.newRow = k % 5 == 0;
      f.add(box);
    }
    add(f.done());
  }
  add(servo_frame(
      41, 349, " 3", {}, {check("chk_cv471", 4, 393), check("chk_cv471", 6, 403)},
      {"sli_servo", numbers(12, 5), {156, 155, 154, 153, 122}, 22, 162, 163, 164, 660, 680},
      {bit_option("opt_servo3", 0, 471, 2, 390), bit_option("opt_servo3", 1, 471, 2, 391)}));
  add(servo_frame(
      42, 349, " 4", {}, {check("chk_cv471", 5, 393), check("chk_cv471", 7, 403)},
      {"sli_servo", numbers(17, 5), {157, 158, 159, 160, 161}, 23, 110, 109, 108, 670, 681},
      {bit_option("opt_servo4", 0, 471, 3, 390), bit_option("opt_servo4", 1, 471, 3, 391)}));

  // Serial bus tab.
  {
    FrameBuilder f(4, -1, "S-BUS / SUMD");
    f.row({check("chk_cv476", 1, 676)})
        .row({check("chk_cv476", 2, 677)})
        .row({check("chk_cv477", 5, 719)});
    // Two columns: channels 1..8 on the left, 9..16 beside them.
    for (int r = 0; r < 8; ++r)
      for (int k : {r, r + 8}) {
        PageControl caption = label(226 + k, -1, number_text(k + 1, "Prop #", ":"));
        PageControl bus = list("cmb_sbus", k, kFirstSerialBusChannelCv + k);
        caption.newRow = k == r;
        bus.newRow = false;
        f.add(caption).add(bus);
      }
    f.row({reset(5)});
    add(f.done());
  }
  {
    FrameBuilder f(46, 643);
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 4; ++c) {
        PageControl number = number_label("lab_schalter", r * 4 + c, r * 4 + c + 1);
        number.newRow = c == 0;
        PageControl p = picker(325 + r * 4 + c);
        p.newRow = false;
        f.add(number).add(p);
      }
    f.row({reset(14)});
    add(f.done());
  }

  // Proportional channels tab: the pickers and thresholds of every channel, one channel shown.
  {
    FrameBuilder pickers(17, 95), thresholds(19, 34);
    const std::string_view ranges[] = {"A:", "B:", "C:", "D:"};
    for (int c = kFirstPropChannel; c <= kLastPropChannel; ++c) {
      pickers.channel(c);
      thresholds.channel(c);
      const int first = channel_first_picker(c);
      for (int h = 0; h < 3; ++h) {
        PageControl heading = named_label("lab_prop_belegung", (c - 2) * 3 + h,
                                          h == 0   ? 343
                                          : h == 1 ? 344
                                                   : 345);
        heading.newRow = h == 0;
        heading.column = h + 1;
        pickers.add(heading);
      }
      for (int r = 0; r < 4; ++r) {
        PageControl range = named_label("lab_bereich", (c - 2) * 4 + r, -1, ranges[r]);
        pickers.add(range);
        for (int col = 0; col < 3; ++col) {
          PageControl p = picker(first + col * 4 + r);
          p.newRow = false;
          pickers.add(p);
        }
      }
      const int thresholdCv = channel_threshold_cv(c);
      for (int t = 0; t < kThresholdsPerChannel; ++t) {
        PageControl number =
            named_label("lab_schwelle", (c - kFirstPropChannel) * kThresholdsPerChannel + t, -1,
                        number_text(t + 1));
        thresholds.add(number);
        PageControl f = field(thresholdCv + t);
        f.newRow = false;
        thresholds.add(f);
      }
    }
    pickers.channel(0).row({named_label("lab_prop_verfuegbar", -1, -1)}).row({reset(6)});
    thresholds.channel(0).row({reset(0)});
    add(pickers.done());
    add(thresholds.done());
  }
  {
    FrameBuilder f(18, 33);
    for (int k = 0; k < 16; ++k) {
      PageControl box = check(k < 8 ? "chk_cv142" : "chk_cv148", k % 8, -1);
      if (k == 1)
        box.caption = 503;
      else
        box.suffix = number_text(k + 1, "Prop #");
      f.row({box});
    }
    add(f.done());
  }
  {
    FrameBuilder f(20, 516);
    PageControl blank = named_label("lab_verzoegerung", 0, -1);
    f.row({blank, label(124, 519), label(125, 520), label(126, 521)})
        .row({label(123, 517), field(480), field(481), field(482)})
        .row({label(127, 518), field(483), field(484), field(485)})
        .row({reset(1)});
    add(f.done());
  }

  // Multiswitch tab.
  add(multiswitch_frame(22, "1", "pic_nautic", "Label4", 6, "chk_nautic_memory",
                        check("chk_cv005", 4, 72), 7));
  add(FrameBuilder(23, 40)
          .row({list("cmb_nautic_typ", -1, 90)})
          .row({check("chk_cv005", 5, 137)})
          .done());
  add(manual_timing_frame(24, 82, {43, 33, 44, 45, 46, 47, 48, 49}));
  add(multiswitch_frame(25, "2", "pic_nautic2", "Label6", 30, "chk_nautic2_memory",
                        check("chk_cv008", 3, 73), 8));
  add(FrameBuilder(26, 40)
          .row({list("cmb_nautic2_typ", -1, 400)})
          .row({check("chk_cv008", 4, 137)})
          .done());
  add(manual_timing_frame(27, 392, {111, 112, 113, 114, 115, 116, 117, 118}));

  // Single-channel adapter tab.
  {
    FrameBuilder f(28, 359);
    f.row({check("chk_cv005", 1, 74)});
    for (int k = 0; k < 15; ++k) {
      PageControl a = named_label("lab_ekmfa", k, -1, number_text(k + 1));
      PageControl d = named_label("lab_ekmfa", k + 15, -1, number_text(k + 1));
      a.caption2 = d.caption2 = 360;
      a.suffix2 = "A:";
      d.suffix2 = "D:";
      a.tweak = d.tweak = CaptionTweak::NoBlank;
      PageControl pa = picker(54 + k), pd = picker(69 + k);
      pa.newRow = d.newRow = pd.newRow = false;
      f.add(a).add(pa).add(d).add(pd);
    }
    f.row({reset(9)});
    add(f.done());
  }
  add(FrameBuilder(29, 516).setting(486, 132).setting(487, 128).row({reset(2)}).done());

  // Control pad tab.
  add(pad_frame(44, 0, check("chk_cv476", 6, 708), 267, 277, {254, 253, 257, 256}, {21, 22}, 15));
  add(pad_frame(45, 1, check("chk_cv476", 7, 709), 268, 389, {269, 270, 272, 273}, {69, 70}, 16));

  // Outputs tab.
  {
    FrameBuilder f(30, 223);
    PageControl type = named_label("lab_ausgang_funktion", -1, 348);
    PageControl brightness = named_label("lab_ausgang_helligkeit", -1, 350);
    PageControl a = named_label("lab_ausgang_option", 0, 1060);
    PageControl b = named_label("lab_ausgang_option", 1, 1061);
    PageControl bulb = named_label("lab_ausgang_gluehlampe", -1, 1062);
    PageControl remark = named_label("lab_ausgang_bemerkung", -1, 1070);
    type.column = 1;
    f.row({type, brightness, a, b, bulb, remark});
    for (int n = 0; n < kOutputCount; ++n) {
      PageControl name = named_label("lab_ausgang", n, 51, number_text(n + 1, " ", ":"));
      PageControl bulbBox = check("chk_gluehlampe", n, -1);
      f.row({name, make(WidgetKind::OutputPicker, "uctr_ausgang", n),
             list("cmb_pwm", n, output_brightness_cv(n)), field(output_field_a_cv(n)),
             field(output_field_b_cv(n)), bulbBox, make(WidgetKind::RemarkField, "txt_a_name", n)});
    }
    f.row({label(26, 159), list("cmb_gluehlampeneffekt", -1, 124)}).row({reset(17)});
    add(f.done());
  }
  {
    // The output options in two columns, then the numbers that belong to some of them.
    const PageControl options[] = {check("chk_cv004", 2, 99),
                                   check("chk_cv004", 3, 98),
                                   check("chk_cv005", 3, 351),
                                   check("chk_cv008", 1, 618),
                                   check("chk_cv470", 1, 536),
                                   check("chk_cv008", 2, 458),
                                   check("chk_cv008", 6, 506),
                                   check("chk_cv008", 7, 507),
                                   check("chk_cv472", 3, 634),
                                   check("chk_cv475", 2, 155),
                                   check("chk_cv477", 0, 697),
                                   check("chk_cv475", 3, 657),
                                   check("chk_cv470", 3, 567),
                                   check("chk_cv479", 4, 739),
                                   check("chk_cv472", 1, 623),
                                   check("chk_cv476", 3, 675),
                                   check("chk_cv472", 4, 635, CaptionTweak::DropOne),
                                   check("chk_cv476", 4, 635, CaptionTweak::OneToTwo),
                                   check("chk_cv477", 1, 698),
                                   check("chk_cv477", 2, 699)};
    constexpr size_t kHalf = std::size(options) / 2;
    FrameBuilder f(31, 410);
    for (size_t r = 0; r < kHalf; ++r) f.row({options[r], options[r + kHalf]});
    add(f.row({value_check("chk_blinker_auto_off", 102), field(200)})
            .row({value_check("chk_bremslichtnachleuchten", 100), field(201)})
            .row({value_check("chk_anker_auto", 504), field(214), label(207, 1063)})
            .row({label(7, 84), caption_of(206, 8), field(206), caption_of(207, 9), field(207)})
            .setting(205, 6)
            .setting(218, 193)
            .row({label(221, 651, "", 653), field(262)})
            .row({label(222, 651, "", 654), field(263)})
            .row({label(223, 651, "", 652), field(264)})
            .setting(265, 250, {named_label("lab_einheit", 2, 527)})
            .done());
  }
  add(FrameBuilder(32, 534)
          .row({label(191, 617, " +:"), list("cmb_lichtschalter", 0, 726)})
          .row({label(192, 617, " -:"), list("cmb_lichtschalter", 1, 727)})
          .row({make(WidgetKind::LightSwitchGrid, "tab_ls", -1)})
          .row({reset(3)})
          .done());

  // Servo tab.
  add(FrameBuilder(37, 459)
          .row({check("chk_cv009", 0, 461)})
          .row({bit_option("opt_servo1_seq", 0, 9, 2, 463)})
          .row({bit_option("opt_servo1_seq", 1, 9, 2, 464)})
          .setting(401, 104)
          .row({check("chk_servoweg", 0, 393)})
          .row({bit_option("opt_servo1_s", 0, 6, 2, 390)})
          .row({bit_option("opt_servo1_s", 1, 6, 2, 391)})
          .row({reset(12)})
          .done());
  add(FrameBuilder(38, 460)
          .row({check("chk_cv009", 1, 462)})
          .row({bit_option("opt_servo2_seq", 0, 9, 3, 463)})
          .row({bit_option("opt_servo2_seq", 1, 9, 3, 464)})
          .setting(402, 107)
          .row({check("chk_servoweg", 1, 393)})
          .row({bit_option("opt_servo2_s", 0, 6, 3, 390)})
          .row({bit_option("opt_servo2_s", 1, 6, 3, 391)})
          .row({reset(13)})
          .done());
  add(servo_frame(
      35, 349, " 1",
      {label(72, 377), direct_list(2), caption_of(324, 131), field(324), label(243, 527)},
      {check("chk_cv005", 6, 384), check("chk_cv006", 4, 393), check("chk_cv006", 6, 403),
       check("chk_cv475", 4, 655)},
      {"sli_servo", numbers(0, 5), {73, 74, 75, 76, 77}, 10, 78, 79, 80, 300, 320},
      {bit_option("opt_servo1", 0, 6, 2, 390), bit_option("opt_servo1", 1, 6, 2, 391)}));
  add(servo_frame(
      36, 349, " 2",
      {label(81, 392), direct_list(3), named_label("lab_servoweg", 1, 523), field(325),
       label(245, 527)},
      {check("chk_cv005", 7, 385), check("chk_cv006", 5, 393), check("chk_cv006", 7, 403),
       check("chk_cv475", 5, 655)},
      {"sli_servo", numbers(5, 5), {82, 83, 84, 85, 86}, 11, 87, 88, 89, 310, 321},
      {bit_option("opt_servo2", 0, 6, 3, 390), bit_option("opt_servo2", 1, 6, 3, 391)}));

  // Light module tab.
  add(servo_frame(
      39, 728, " Servo 1",
      {named_label("lab_direkt", 0, 377), direct_list(0), field(346), label(284, 527)},
      {check("chk_cv007", 4, 393), check("chk_cv007", 6, 403), check("chk_cv475", 6, 655)},
      {"sli_ir_servo", numbers(0, 3), {90, 91, 92}, 6, 93, 94, 95, 330, 342},
      {bit_option("opt_ir_servo1", 0, 7, 2, 390), bit_option("opt_ir_servo1", 1, 7, 2, 391)}));
  add(servo_frame(
      40, 728, " Servo 2",
      {named_label("lab_direkt", 1, 377), direct_list(1), field(347), label(292, 527)},
      {check("chk_cv007", 5, 393), check("chk_cv007", 7, 403), check("chk_cv475", 7, 655)},
      {"sli_ir_servo", numbers(3, 3), {96, 97, 98}, 7, 99, 100, 101, 336, 343},
      {bit_option("opt_ir_servo2", 0, 7, 3, 390), bit_option("opt_ir_servo2", 1, 7, 3, 391)}));
  add(servo_frame(
      48, 728, " Servo 3",
      {named_label("lab_direkt", 2, 377), direct_list(4), field(1106),
       named_label("lab_einheit", 5, 527)},
      {check("chk_cv478", 4, 393), check("chk_cv478", 6, 403), check("chk_cv478", 0, 655)},
      {"sli_ir_servo", numbers(8, 3), {290, 289, 288}, 14, 287, 286, 285, 1090, 1102},
      {bit_option("opt_ir_servo1", 2, 478, 2, 390), bit_option("opt_ir_servo1", 3, 478, 2, 391)}));
  add(servo_frame(
      49, 728, " Servo 4",
      {named_label("lab_direkt", 3, 377), direct_list(5), field(1107),
       named_label("lab_einheit", 6, 527)},
      {check("chk_cv478", 5, 393), check("chk_cv478", 7, 403), check("chk_cv478", 1, 655)},
      {"sli_ir_servo", numbers(11, 3), {293, 294, 295}, 15, 296, 297, 298, 1096, 1103},
      {bit_option("opt_ir_servo2", 2, 478, 3, 390), bit_option("opt_ir_servo2", 3, 478, 3, 391)}));
  add(FrameBuilder(50, 69, {}, 728)
          .row({option("opt_ir_servo1", 4, 724)})
          .row({option("opt_ir_servo1", 5, 725)})
          .row({label(305, 734), direct_list(6), field(1110), named_label("lab_einheit", 3, 527)})
          .row({named_label("lab_motor_geschwindigkeit", -1, 228), field(1108),
                named_label("lab_einheit", 4, 527)})
          .done());
  // Sequence tabs: their editors come with the sequence editing.
  add(FrameBuilder(33, 425, "1").row({reset(10)}).done());
  add(FrameBuilder(34, 630).row({reset(11)}).done());
  return frames;
}

}  // namespace

std::string object_name(const PageControl& control) {
  std::string name(control.name);
  if (control.index >= 0) name += "(" + std::to_string(control.index) + ")";
  return name;
}

std::string caption_text(const LanguageTable& texts, const PageControl& control) {
  std::string caption = control.caption >= 0 ? texts.text(control.caption) : std::string();
  if (control.tweak != CaptionTweak::None && control.tweak != CaptionTweak::NoBlank) {
    const size_t one = caption.find("1 ");
    if (one != std::string::npos)
      caption.replace(one, 2, control.tweak == CaptionTweak::DropOne ? "" : "2 ");
  }
  caption += control.suffix;
  if (control.caption2 >= 0) {
    if (control.tweak != CaptionTweak::NoBlank) caption += ' ';
    caption += texts.text(control.caption2);
  }
  caption += control.suffix2;
  return caption;
}

const std::vector<PageFrame>& config_page_frames() {
  static const std::vector<PageFrame> frames = build_frames();
  return frames;
}

const PageFrame* find_page_frame(int number) {
  for (const PageFrame& f : config_page_frames())
    if (f.number == number) return &f;
  return nullptr;
}

const std::vector<PageTab>& config_page_tabs() {
  static const std::vector<PageTab> tabs = {
      {24, {}, {}, {{-1, {}, {{0, 1, 2}, {3, 21}, {47, 51}}}}},
      {222, {}, {}, {{-1, {}, {{5, 6, 7}, {8, 9, 10}, {11}}}}},
      {29, {}, "xts_fahrsound", {{19, {}, {{12}, {14}}}, {19, " 2", {{13}}}, {22, {}, {{15}}}}},
      {27, {}, {}, {{-1, {}, {{16}, {41, 42}}}}},
      {-1, "S-BUS/SUMD", {}, {{-1, {}, {{4}, {46}}}}},
      {25, {}, "xts_prop", {{-1, {}, {{17, 19}, {18, 20}}}}},
      {28, {}, "xts_nautic", {{38, "1", {{22}, {23, 24}}}, {38, "2", {{25}, {26, 27}}}}},
      {358, {}, {}, {{-1, {}, {{28}, {29}}}}},
      {706, {}, "xts_steuerpads", {{706, " 1", {{44}}}, {706, " 2", {{45}}}}},
      {223,
       {},
       "xts_ausgaenge",
       {{223, {}, {{30}}}, {410, {}, {{31}}}, {534, {}, {{32}}}, {96, {}, {{33}}}}},
      {380, {}, "xts_servo", {{466, " 1 + 2", {{37}, {38}}}, {349, " 1 + 2", {{35}, {36}}}}},
      {630, {}, {}, {{-1, {}, {{34}}}}},
      {728,
       {},
       "xts_lichtmodul",
       {{728, " Servo 1 + 2", {{39}, {40}}},
        {728, " Servo 3 + 4", {{48}, {49}}},
        {69, {}, {{50}}, 728}}},
  };
  return tabs;
}

}  // namespace sonarik
