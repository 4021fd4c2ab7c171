// The light switch grid `tab_ls`: one row per switch position (6 .. -4), one column per light;
// a mark says the light is on in that position. Rows outside the chosen position range are
// hidden. A click on a light cell, or Space on the current one, asks the owner to toggle it; the
// arrows move between cells, and a reader hears each cell by its light, position and state.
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

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  // Each light cell's name for a reader: "light, position: On".
  void name_cells();

  QString onText_;
  QString offText_;
};

}  // namespace sonarik
