// Where the project keeps the function number of each main-window function picker
// (`uctr_funktion(6..437)`), and the captions of the multiswitch and EKMFA rows that other
// views name when they say which control triggers a function.
#pragma once

#include <optional>
#include <string>

namespace sonarik {

class CvSettings;
class LanguageTable;

inline constexpr int kFirstEkmfaPicker = 54;
inline constexpr int kEkmfaRows = 30;

// The setting that holds picker `picker`'s function; nothing for numbers without one (picker
// 276 edits a function-sequence step, which the sequence editor owns).
std::optional<int> picker_function_cv(int picker);

// The picker's function number; 0 for a picker without a setting.
int picker_function(const CvSettings& cv, int picker);

// Stores `function` for the picker and applies the memory rule of a multiswitch position.
// Returns false, with nothing changed, when the number is the one already stored or the picker
// has no setting.
bool set_picker_function(CvSettings& cv, int picker, int function);

// Caption of multiswitch position j (0..23): "Switch k up:" / "Switch k down:".
std::string multiswitch_position_label(const LanguageTable& texts, int position);
// Caption of EKMFA row j (0..29): "n x in position A:" for rows 0..14, "... D:" for 15..29.
std::string ekmfa_row_label(const LanguageTable& texts, int row);

}  // namespace sonarik
