// One page (1..5) of the sound list: the rows of the page's slots with their rotated headings,
// the scroll bar of the longer pages, the hint line and the SD memory bar. The rows are filled
// from the project on every page change and scroll; they hold no state of their own.
#pragma once

#include <QWidget>
#include <string>
#include <unordered_map>
#include <vector>

#include "image/config_edit.h"
#include "image/sound_list_rules.h"
#include "ui/sound_columns.h"

class QLabel;
class QScrollBar;

namespace sonarik {

struct MainContext;
class MemoryBarWidget;
class SoundColumnHeadings;
class SoundRow;

class SoundListPage : public QWidget {
  Q_OBJECT

 public:
  SoundListPage(MainContext& context, int page /*1..5*/, QWidget* parent);

  int page() const { return page_; }
  // Refills the rows, the headings and the memory bar from the project.
  void refresh();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // What a control of a row is, for hints, keyboard moves and handlers.
  struct Control {
    QWidget* widget = nullptr;
    SoundRow* row = nullptr;
    SoundRowControl kind = SoundRowControl::RoleLabel;
    int number = 0;
  };

  void build();
  void connect_row(SoundRow* row);
  void register_control(QWidget* widget, SoundRow* row, SoundRowControl kind, int number = 0);
  void apply_captions();
  void layout_rows();
  void show_sound_page();
  void fill_row(SoundRow* row, int slot);
  void refresh_memory_bar();
  void set_locked(bool locked);

  int slot_of(const SoundRow* row) const;
  void scroll_to(int value);
  void commit_pending_volume();
  void slot_edited(int slot);
  bool slot_changed(int slot, const EditResult& result);

  void choose_file(SoundRow* row, bool systemDialog);
  void take_file(SoundRow* row, const std::string& path);
  void remove_file(SoundRow* row);
  void play_file(SoundRow* row);
  void file_typed(SoundRow* row);
  void file_left(SoundRow* row);
  bool volume_left(SoundRow* row);
  void names_changed();
  void show_waveform(SoundRow* row);
  void waveform_measured(const QString& path);
  void open_sound_view(SoundRow* row);

  void show_hint(const Control& control);
  bool move_focus(const Control& control, int key);

  MainContext& context_;
  const int page_;
  SoundColumnHeadings* headings_ = nullptr;
  QWidget* rowsArea_ = nullptr;
  QScrollBar* scroll_ = nullptr;
  QLabel* hint_ = nullptr;
  MemoryBarWidget* memory_ = nullptr;
  std::vector<SoundRow*> rows_;
  int visibleRows_ = 0;
  int labelWidth_ = 0;
  SoundColumns columns_;
  std::unordered_map<const QObject*, Control> controls_;
  bool filling_ = false;
  SoundRow* editedFile_ = nullptr;    // its file box was typed in since it got the focus
  SoundRow* editedVolume_ = nullptr;  // its volume box was typed in since it got the focus
};

}  // namespace sonarik
