// The light switch grid `tab_ls`: one row per switch position (6 .. -4), one column per light;
// a mark says the light is on in that position. Rows outside the chosen position range are
// hidden. A click on a light cell asks the owner to toggle it.
#pragma once

#include <QTableWidget>
#include <functional>

namespace sonarik {

class LanguageTable;
struct Project;
struct Session;

class LightSwitchGrid : public QTableWidget {
 public:
  static constexpr int kRows = 11;
  static constexpr int kLights = 13;

  explicit LightSwitchGrid(QWidget* parent);

  void apply_captions(const LanguageTable& texts);
  // Marks and row heights as the project stands, through the edit path's view of the grid.
  void show_project(const Project& project, const Session& session);
  // Called with the row (0..10) and light (0..12) the user clicked.
  std::function<void(int row, int light)> onToggle;
};

}  // namespace sonarik
