// The catalogue of numbered settings: for every CV its place in the project file, how its value
// is written and read, the control that edits it, its start-up and new-project values, its reset
// group and how the configuration image holds it. The writer, the loader, the JSON dump, the
// defaults, the resets, the page's control table and the image builder are driven by this one
// table; the rules no table can say (fix-ups, conversions of old files, computed image bytes)
// sit beside the code that uses them.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "core/cv_settings.h"
#include "core/reset_group.h"

namespace sonarik {

// How a value is written into the project file.
enum class CvFormat {
  Integer,      // plain decimal; a value with a fraction keeps it, with "."
  Decimal1,     // one decimal, the user's decimal mark
  Decimal2,     // two decimals, the user's decimal mark
  Bits,         // integer of the bits in `mask`; other bits written as 0
  DecoderCode,  // the list position written as the decoder's code
  Zero,         // always 0 (CV350, CV354)
};

// How the loader reads a value.
enum class CvRead {
  Bits,             // integer; bits outside `mask` dropped
  OneHotGroups,     // CV473, CV474: two groups of four, a higher set bit wins, none keeps
  AsWritten,        // the number in the text; empty -> `emptyValue`
  ChannelTiming,    // as written, then 1 or not a number -> 60, 20, 20, 60 by position in four
  Number,           // the number rule
  Integer,          // the number rule, to the nearest integer
  List,             // a position in an editor list; one the list lacks keeps the setting
  FunctionNumber,   // a function number; -1 -> 0 unless `keepMinusOne`
  OutputType,       // an output type number; -1 -> 0
  LocaleDecimal,    // CV096: either decimal mark; outside the range -> `fallback`
  DecimalText,      // CV212, CV213: parse_decimal; outside the range -> `fallback`
  DecoderCode,      // CV090, CV400: the file's code back to the list position
  Slider,           // a value the slider cannot take keeps the setting
  ThrottleCurve,    // read pair by pair by the curve rule
  PadType,          // 0 selects the only pad type; other values keep the setting
  LightModuleType,  // 0, 1 or 2; other values keep the setting
  CheckedFixUps,    // CV260..CV267: as written, then the fix-ups beside the loader
  NotRead,          // CV350, CV354
};

// The control the configuration page edits a setting with. Some settings have a second view
// (a box beside a number field, options standing for bits of a box group); this is the main one.
enum class CvEditor {
  None,              // computed by the rules or always written as 0
  NumberField,       // txt_cv(cv)
  CheckBoxGroup,     // one box per kept bit, named after the CV: chk_cv005(4)
  NamedBoxes,        // its bits are boxes named after what they switch (glow lamps, random
                     // sounds, multiswitch memory)
  OptionGroup,       // option buttons, one per bit or value
  List,              // a list whose row is the value
  Slider,            // a servo slider over `low`..`high`
  FunctionPicker,    // uctr_funktion(n)
  OutputTypePicker,  // uctr_ausgang(n)
  LightSwitchRow,    // a row of the light switch grid, one cell per bit
  DiagramPoint,      // a point of the driving-sound diagram or a throttle curve
};

// How the configuration image holds a setting in the byte of its own number.
enum class CvImageByte {
  Computed,  // a rule of the image builder writes it (conversions, words, re-ordered blocks)
  Copy,      // the value, 0..255; a text that is no number gives 0
  Checked,   // the value, 0..255; typed by hand, so it must be a number
  Bits,      // the bits in `mask` of the value
  Function,  // a function number; -1 (older files' "no function") gives 0
  Signed,    // -128..127 as two's complement; typed by hand, so it must be a number
};

// The values the page's number field of a setting accepts when the user leaves it, both ends
// included, and the language text that closes its refusal.
struct CvFieldRange {
  double low = 0, high = 0;
  int endingText = 330;
};

struct CvEntry {
  int cv = 0;
  int run = 0;  // the run of the CV section that writes it (1..68)
  CvFormat format = CvFormat::Integer;
  CvRead read = CvRead::Integer;
  unsigned mask = 0xFF;              // Bits: the bits the writer and loader keep
  std::optional<double> emptyValue;  // value of an empty (or missing) text
  // After reading: a value below `below`, above `above` or equal to `equals` becomes `fallback`.
  std::optional<double> below, above, equals;
  double fallback = 0;
  bool renumber = false;      // function numbers of files up to version 80 are renumbered
  bool keepMinusOne = false;  // FunctionNumber: -1 stays
  bool negativeToZero = false;
  bool eitherDecimalMark = false;    // AsWritten: "," is read as a decimal mark too
  bool notNumberToFallback = false;  // AsWritten: a text that is no number reads as `fallback`
  int listSize = 0;                  // List: number of entries
  // Slider, LocaleDecimal, DecimalText: the accepted range; a servo slider: its normal travel.
  double low = 0, high = 0;
  CvEditor editor = CvEditor::None;
  int extendedRangeCv = 0;  // servo slider: the extended-travel check box (CV, bit) widens it
  int extendedRangeBit = 0;
  std::optional<CvFieldRange> fieldRange;  // NumberField: its range; none: it takes any value
  double startupValue = 0;                 // before anything is loaded or created
  // What new project writes: the whole value, or with `newProjectMask` only those bits. Groups
  // that new project resets as their buttons do say it by `resetGroup` instead.
  std::optional<double> newProjectValue;
  unsigned newProjectMask = 0;  // 0: the whole value
  // The reset button that writes `resetValue` into it; a channel's or curve's group only while
  // its editor shows that channel or curve.
  std::optional<ResetGroup> resetGroup;
  double resetValue = 0;
  CvImageByte imageByte = CvImageByte::Computed;
  int caption = -1;  // the language text that names it beside its control; -1: none of its own
  // The language text `explain` names its image byte by (-1: the image's map names the byte);
  // "{}" in it stands for the CV number less `explainItemBase`.
  int explainText = -1;
  int explainItemBase = 0;
};

// The decimals a setting's field shows (1 for Decimal1, 2 for Decimal2, else 0).
int field_decimals(const CvEntry& entry);
// A field range as the refusal shows it, in the field's own decimals: "1 - 999", "-50 - +50",
// "4,5 - 18,0".
std::string field_range_text(const CvEntry& entry);

// The values a ranged setting (Slider, LocaleDecimal, DecimalText) accepts; a slider's
// extended-travel box widens its range. Nothing for a setting without a range.
struct AcceptedRange {
  double low = 0, high = 0;
};
std::optional<AcceptedRange> accepted_range(const CvEntry& entry, const CvSettings& settings);
// The travel the setting's servo slider offers as the project stands; nothing without a slider.
std::optional<AcceptedRange> slider_travel(const CvEntry& entry, const CvSettings& settings);

// Every entry in file order.
std::span<const CvEntry> cv_catalogue();
// The highest CV number the catalogue holds: the settings' store ends there.
int highest_cv();
// The entry of a CV, or nullptr when the CV is not a project setting.
const CvEntry* find_cv(int cv);

// The decoder-type list of the multiswitch editors: position -> code in the file.
int decoder_code_for_position(int position);
std::optional<int> decoder_position_for_code(int code);

}  // namespace sonarik
