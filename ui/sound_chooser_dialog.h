// The sound chooser `frm_sound_select`: drive, folder and WAV file lists, the file name, and a
// preview that plays a file when it is clicked. Made for each use.
#pragma once

#include <QDialog>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace sonarik {

struct AppSettings;
class LanguageTable;
class SoundPreview;

class SoundChooserDialog : public QDialog {
 public:
  SoundChooserDialog(const LanguageTable& texts, AppSettings& settings, SoundPreview& preview,
                     const QString& caption, const std::string& startFolder, QWidget* parent);

  // The chosen path; empty after Cancel or the close box.
  const std::string& result() const { return result_; }

  // Shows a chooser modally; the chosen path, or nothing when the user cancelled.
  static std::optional<std::string> choose(const LanguageTable& texts, AppSettings& settings,
                                           SoundPreview& preview, const QString& caption,
                                           const std::string& startFolder, QWidget* parent);

  void done(int result) override;

  // The folder the lists show, ending in a separator.
  QString folder() const;
  // Shows `folder` in the folder list (its parents above, its subfolders below) and its files.
  void open_folder(const QString& folder);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void fill_drives();
  void drive_chosen(int index);
  void show_drive_of(const QString& folder);
  void folder_highlighted(QListWidgetItem* item);
  void show_files(const QString& folder);
  void file_clicked(QListWidgetItem* item);
  void accept_file();

  SoundPreview& preview_;
  AppSettings& settings_;
  QComboBox* drives_;
  QListWidget* folders_;
  QListWidget* files_;
  QLabel* path_;
  QLabel* nameLabel_;
  QLineEdit* name_;
  QCheckBox* previewBox_;
  QPushButton* open_;
  QPushButton* cancel_;
  QString shownFolder_;
  int shownDrive_ = 0;
  std::string result_;
};

}  // namespace sonarik
