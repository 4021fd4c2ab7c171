// Names that depend on the texts, the sound files and the output remarks are shown in many
// places; after a language change, a load or an edit of a file or remark these bring them all
// up to date from the project.
#pragma once

class QWidget;

namespace sonarik {

struct MainContext;

// Function chooser options and every function picker below `root`'s window; the output
// sequence editor's output boxes get the remarks as tool tips.
void refresh_function_names(MainContext& context, QWidget* root);
// Output chooser options and every output type picker.
void refresh_output_names(MainContext& context, QWidget* root);
// Tool tips that name sound files (function pickers 6..275), the random sound labels and the
// tool tips of the output remark boxes.
void refresh_sound_names(MainContext& context, QWidget* root);

}  // namespace sonarik
