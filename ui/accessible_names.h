// What a screen reader says for a control: its accessible name, from the caption the window
// shows beside it, and its description, from its tool tip (Qt reads the tool tip itself when no
// description is set). Captions carry mnemonic marks and trailing colons that are not spoken.
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace sonarik {

// A caption as spoken: mnemonic marks removed ("&&" stays one "&"), blanks collapsed, a
// trailing colon dropped.
QString spoken_caption(const QString& caption);

// Names `control` for screen readers; an empty `name` leaves the name Qt derives itself.
void name_control(QWidget& control, const QString& name);

// The caption labels `field`: Alt and the caption's marked letter move to the field, and the
// field is named by the caption, followed by `unit` where the unit stands apart after the field.
void label_field(QLabel& caption, QWidget& field, const QString& unit = {});

// Names each control under `root` that takes the focus and has no name of its own (a grid, a
// diagram, the notes) after what the eye reads around it: its frame's title, else the tab that
// holds it. Run again after a language change: names given here follow it.
void name_from_surroundings(QWidget& root);

// Every window of the program runs name_from_surroundings as it is shown: dialogs and module
// windows are built in many places, and none of them has to remember it. Installed once a run.
void name_windows_when_shown();

}  // namespace sonarik
