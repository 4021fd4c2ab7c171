#include "ui/sound_chooser_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>

#include "core/app_settings.h"
#include "core/language_table.h"
#include "platform/sound_preview.h"
#include "sdcard/sound_conversion_offer.h"
#include "ui/qt_text.h"

namespace sonarik {
namespace {

const QColor kFrameColour(64, 64, 64);

QString with_separator(QString folder) {
  if (!folder.endsWith('/')) folder += '/';
  return folder;
}

// The existing folder nearest to `path`: the sound folder of the settings may be gone.
QString nearest_folder(const QString& path) {
  QDir dir(path.isEmpty() ? QDir::homePath() : path);
  while (!dir.exists() && !dir.isRoot())
    if (!dir.cdUp()) break;
  return dir.exists() ? dir.absolutePath() : QDir::homePath();
}

// Mounted file systems a user keeps files on: no kernel or runtime pseudo file systems.
bool user_volume(const QStorageInfo& volume) {
  const QString root = volume.rootPath();
  if (root == "/") return true;
  for (const char* system : {"/proc", "/sys", "/dev", "/run", "/snap", "/boot", "/var"})
    if (root.startsWith(system) && !root.startsWith("/run/media")) return false;
  return volume.isValid();
}

}  // namespace

SoundChooserDialog::SoundChooserDialog(const LanguageTable& texts, AppSettings& settings,
                                       SoundPreview& preview, const QString& caption,
                                       const std::string& startFolder, QWidget* parent)
    : QDialog(parent), preview_(preview), settings_(settings) {
  setObjectName("frm_sound_select");
  setWindowTitle(caption.isEmpty() ? QString::fromUtf8("Sounddatei öffnen") : caption);
  setModal(true);
  drives_ = new QComboBox(this);
  drives_->setObjectName("Drive1");
  folders_ = new QListWidget(this);
  folders_->setObjectName("Dir1");
  files_ = new QListWidget(this);
  files_->setObjectName("File1");
  path_ = new QLabel(this);
  path_->setObjectName("lab_path");
  path_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  nameLabel_ = new QLabel(qt(texts.text(533)), this);
  nameLabel_->setObjectName("lab_dateiname");
  name_ = new QLineEdit(this);
  name_->setObjectName("txt_filename");
  nameLabel_->setBuddy(name_);
  previewBox_ = new QCheckBox(qt(texts.text(543)), this);
  previewBox_->setObjectName("chk_sound_preview");
  previewBox_->setChecked(settings.soundPreview);
  open_ = new QPushButton(qt(texts.text(531)), this);
  open_->setObjectName("cmd_oeffnen");
  open_->setDefault(true);
  cancel_ = new QPushButton(qt(texts.text(532)), this);
  cancel_->setObjectName("cmd_abbrechen");

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(14, 14, 14, 14);
  grid->setHorizontalSpacing(10);
  grid->addWidget(drives_, 0, 0);
  grid->addWidget(folders_, 1, 0);
  grid->addWidget(files_, 0, 1, 2, 2);
  grid->addWidget(path_, 2, 0, 1, 3);
  grid->addWidget(nameLabel_, 3, 0, Qt::AlignRight);
  grid->addWidget(name_, 3, 1, 1, 2);
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(previewBox_);
  buttons->addStretch(1);
  buttons->addWidget(open_);
  buttons->addWidget(cancel_);
  grid->addLayout(buttons, 4, 0, 1, 3);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(1, 1);
  resize(640, 440);

  connect(folders_, &QListWidget::currentItemChanged, this,
          &SoundChooserDialog::folder_highlighted);
  connect(folders_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { open_folder(item->data(Qt::UserRole).toString()); });
  connect(files_, &QListWidget::itemClicked, this, &SoundChooserDialog::file_clicked);
  connect(files_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    name_->setText(item->text());
    accept_file();
  });
  connect(name_, &QLineEdit::textChanged, this,
          [this](const QString& text) { open_->setEnabled(!text.trimmed().isEmpty()); });
  connect(previewBox_, &QCheckBox::clicked, this, [this](bool on) { settings_.soundPreview = on; });
  connect(open_, &QPushButton::clicked, this, &SoundChooserDialog::accept_file);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  fill_drives();
  open_folder(nearest_folder(qt(startFolder)));
  open_->setEnabled(false);
}

std::optional<std::string> SoundChooserDialog::choose(const LanguageTable& texts,
                                                      AppSettings& settings, SoundPreview& preview,
                                                      const QString& caption,
                                                      const std::string& startFolder,
                                                      QWidget* parent) {
  SoundChooserDialog dialog(texts, settings, preview, caption, startFolder, parent);
  dialog.exec();
  if (dialog.result().empty()) return std::nullopt;
  return dialog.result();
}

void SoundChooserDialog::fill_drives() {
  const QSignalBlocker block(drives_);
  drives_->clear();
  drives_->addItem(style()->standardIcon(QStyle::SP_DirHomeIcon), QDir::homePath(),
                   QDir::homePath());
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!user_volume(volume)) continue;
    const QString label = volume.displayName() == volume.rootPath()
                              ? volume.rootPath()
                              : volume.displayName() + "  (" + volume.rootPath() + ")";
    drives_->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), label, volume.rootPath());
  }
  connect(drives_, &QComboBox::activated, this, &SoundChooserDialog::drive_chosen,
          Qt::UniqueConnection);
}

void SoundChooserDialog::drive_chosen(int index) {
  const QString root = drives_->itemData(index).toString();
  if (!QDir(root).isReadable()) {
    QMessageBox::critical(
        this, windowTitle(),
        QString("%1: %2").arg(root, QDir(root).exists() ? "not readable" : "not found"));
    drives_->setCurrentIndex(shownDrive_);
    return;
  }
  shownDrive_ = index;
  open_folder(root);
}

// The drive list names the volume that holds the folder: the longest root that starts its path.
void SoundChooserDialog::show_drive_of(const QString& folder) {
  int best = 0, bestLength = -1;
  for (int i = 0; i < drives_->count(); ++i) {
    const QString root = drives_->itemData(i).toString();
    if ((folder == root || folder.startsWith(with_separator(root))) && root.size() > bestLength) {
      best = i;
      bestLength = static_cast<int>(root.size());
    }
  }
  const QSignalBlocker block(drives_);
  drives_->setCurrentIndex(best);
  shownDrive_ = best;
}

QString SoundChooserDialog::folder() const {
  return with_separator(shownFolder_);
}

// Like a classic folder list: the chain from the root down to the folder, then its subfolders
// one level deeper.
void SoundChooserDialog::open_folder(const QString& folder) {
  const QString clean = QDir::cleanPath(folder);
  show_drive_of(clean);
  const QSignalBlocker block(folders_);
  folders_->clear();
  QStringList chain;
  for (QDir dir(clean);;) {
    chain.prepend(dir.absolutePath());
    if (dir.isRoot() || !dir.cdUp()) break;
  }
  const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
  QListWidgetItem* current = nullptr;
  for (int level = 0; level < chain.size(); ++level) {
    const QString name = level == 0 ? chain[level] : QDir(chain[level]).dirName();
    auto* item = new QListWidgetItem(openIcon, QString(level * 2, ' ') + name, folders_);
    item->setData(Qt::UserRole, chain[level]);
    current = item;
  }
  const QFileInfoList subfolders = QDir(clean).entryInfoList(
      QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& sub : subfolders) {
    auto* item =
        new QListWidgetItem(closedIcon, QString(chain.size() * 2, ' ') + sub.fileName(), folders_);
    item->setData(Qt::UserRole, sub.absoluteFilePath());
  }
  folders_->setCurrentItem(current);
  folders_->scrollToItem(current);
  folder_highlighted(current);
}

void SoundChooserDialog::folder_highlighted(QListWidgetItem* item) {
  if (item == nullptr) return;
  show_files(item->data(Qt::UserRole).toString());
  name_->clear();
}

void SoundChooserDialog::show_files(const QString& folder) {
  shownFolder_ = folder;
  path_->setText(with_separator(folder));
  files_->clear();
  QDir dir(folder);
  QStringList patterns;
  for (const char* pattern : kSoundFilePatterns) patterns << pattern;
  dir.setNameFilters(patterns);
  dir.setFilter(QDir::Files | QDir::Readable);
  dir.setSorting(QDir::Name | QDir::IgnoreCase);
  for (const QString& name : dir.entryList()) files_->addItem(name);
}

void SoundChooserDialog::file_clicked(QListWidgetItem* item) {
  name_->setText(item->text());
  if (previewBox_->isChecked()) preview_.play((folder() + item->text()).toStdString());
}

void SoundChooserDialog::accept_file() {
  // Without a file name the path would name the folder, which no slot can play.
  if (name_->text().trimmed().isEmpty()) return;
  result_ = (folder() + name_->text()).toStdString();
  accept();
}

void SoundChooserDialog::done(int result) {
  preview_.stop();
  if (result != QDialog::Accepted) result_.clear();
  QDialog::done(result);
}

void SoundChooserDialog::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  painter.setPen(QPen(kFrameColour, 2));
  painter.drawRect(rect().adjusted(5, 5, -6, -6));
}

}  // namespace sonarik
