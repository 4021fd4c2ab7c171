#include "ui/sound_list_page.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDropEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "core/paths.h"
#include "core/project_io.h"
#include "core/sound_slot_editing.h"
#include "image/model_edit.h"
#include "image/sound_list_pages.h"
#include "platform/sound_preview.h"
#include "sdcard/sound_conversion_offer.h"
#include "sdcard/sound_slot_edits.h"
#include "ui/main_context.h"
#include "ui/memory_bar.h"
#include "ui/name_refresh.h"
#include "ui/qt_text.h"
#include "ui/shared_preview.h"
#include "ui/sound_chooser_dialog.h"
#include "ui/sound_column_headings.h"
#include "ui/sound_measurements.h"
#include "ui/sound_row.h"
#include "ui/sound_view_window.h"
#include "ui/waveform_thumb.h"

namespace sonarik {
namespace {

// The scroll position is one for all pages: it stays when the user moves to another scrolling
// page, limited to that page's maximum.
constexpr const char* kSharedScroll = "soundListScroll";
constexpr int kWheelRows = 3;
constexpr int kMinimumRows = 4;
constexpr int kSoundFilesText = 1610;
constexpr int kSlotStepText = 1503;  // "Sound slot ", followed by the number
constexpr int kWaveformHeading = 1840;
constexpr int kWaveformTip = 1841;

// The one local file dragged over a file box; anything else is not a sound for a slot.
std::string dropped_file(QEvent* event) {
  const QMimeData* data = static_cast<QDropEvent*>(event)->mimeData();
  if (!data || data->urls().size() != 1 || !data->urls()[0].isLocalFile()) return {};
  return data->urls()[0].toLocalFile().toStdString();
}

}  // namespace

SoundListPage::SoundListPage(MainContext& context, int page, QWidget* parent)
    : QWidget(parent), context_(context), page_(std::clamp(page, 1, kSoundPageCount)) {
  setObjectName(QString("pic_sounds_page(%1)").arg(page_));
  build();
  connect(&context_.notifier, &MainNotifier::projectChanged, this, [this] {
    // The content was replaced (a load, an undo): a volume or file name typed into the old
    // content is dropped, not written into the new one as a step of its own.
    editedVolume_ = nullptr;
    editedFile_ = nullptr;
    refresh();
  });
  connect(&context_.notifier, &MainNotifier::languageChanged, this, [this] {
    apply_captions();
    refresh();
  });
  connect(&context_.notifier, &MainNotifier::lockChanged, this, &SoundListPage::set_locked);
  connect(&shared_sound_measurements(context_.notifier), &SoundMeasurements::measured, this,
          &SoundListPage::waveform_measured);
  apply_captions();
}

void SoundListPage::build() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 4, 0, 0);
  layout->setSpacing(0);
  headings_ = new SoundColumnHeadings(this);
  headings_->set_enter_action([this] { hint_->clear(); });
  headings_->set_remark_lookup([this](int output) {
    return qt(context_.project.outputRemarks.at(static_cast<size_t>(output - 1)));
  });
  layout->addWidget(headings_);
  rowsArea_ = new QWidget(this);
  rowsArea_->setObjectName("pic_sounds");
  rowsArea_->setAttribute(Qt::WA_Hover);
  rowsArea_->installEventFilter(this);
  layout->addWidget(rowsArea_, 1);
  scroll_ = new QScrollBar(Qt::Vertical, rowsArea_);
  scroll_->setObjectName("scroll_sound");
  connect(scroll_, &QScrollBar::valueChanged, this, &SoundListPage::scroll_to);

  auto* bottom = new QHBoxLayout();
  bottom->setContentsMargins(6, 6, 6, 0);
  bottom->setSpacing(16);
  hint_ = new QLabel(this);
  hint_->setObjectName("lab_ausgeloest");
  hint_->setWordWrap(true);
  hint_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  hint_->setFixedHeight(hint_->fontMetrics().lineSpacing() * 3 + 4);
  hint_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  bottom->addWidget(hint_, 1);
  memory_ = new MemoryBarWidget(this);
  memory_->setFixedWidth(220);
  bottom->addWidget(memory_, 0, Qt::AlignTop);
  layout->addLayout(bottom);
  setAttribute(Qt::WA_Hover);
  installEventFilter(this);
}

// Rows are made when the page first needs them, so the pages the user never opens cost nothing
// at start-up.
void SoundListPage::layout_rows() {
  const QFontMetrics metrics(font());
  columns_ = sound_columns(metrics, labelWidth_, page_ == 3,
                           rowsArea_->width() - scroll_->sizeHint().width());
  const int fit = std::max(kMinimumRows, rowsArea_->height() / columns_.rowHeight);
  visibleRows_ = sound_page_rows(page_, std::min(fit, kSoundRows));
  while (static_cast<int>(rows_.size()) < visibleRows_) {
    auto* row = new SoundRow(static_cast<int>(rows_.size()), rowsArea_);
    row->set_colours(sound_row_colours(row->index()));
    row->setEnabled(true);
    const bool locked = context_.notifier.locked();
    for (QWidget* button : {static_cast<QWidget*>(row->open), static_cast<QWidget*>(row->remove),
                            static_cast<QWidget*>(row->play)})
      button->setEnabled(!locked);
    connect_row(row);
    rows_.push_back(row);
  }
  for (SoundRow* row : rows_) {
    row->place(columns_);
    row->move(0, row->index() * columns_.rowHeight);
  }
  const int maximum = sound_page_scroll_maximum(page_, visibleRows_);
  scroll_->setGeometry(rowsArea_->width() - scroll_->sizeHint().width(), 0,
                       scroll_->sizeHint().width(), visibleRows_ * columns_.rowHeight);
  scroll_->setPageStep(visibleRows_);
  scroll_->setVisible(maximum > 0);
  scroll_->raise();

  std::vector<SoundColumnHeadings::Heading> headings;
  const LanguageTable& texts = context_.session.texts;
  if (columns_.modes)
    for (int n = 1; n <= 4; ++n)
      headings.push_back({columns_.mode_x(n), columns_.cellWidth, qt(mode_heading(texts, n)), 0});
  for (int n = 1; n <= 16; ++n)
    headings.push_back({columns_.output_x(n), columns_.cellWidth, qt(output_heading(texts, n)), n});
  for (int n = 1; n <= 4; ++n)
    headings.push_back(
        {columns_.sequence_x(n), columns_.cellWidth, qt(sequence_heading(texts, n)), 0});
  headings.push_back({columns_.lengthX, columns_.lengthWidth, qt(length_heading(texts)), 0});
  headings.push_back({columns_.waveX, columns_.waveWidth, qt(texts.text(kWaveformHeading)), 0});
  headings.push_back({columns_.volumeX, columns_.volumeWidth, qt(volume_heading(texts)), 0});
  headings_->set_headings(std::move(headings));
}

void SoundListPage::apply_captions() {
  const LanguageTable& texts = context_.session.texts;
  const QFontMetrics metrics(font());
  labelWidth_ = 60;
  for (int slot : sound_page_slots(page_))
    labelWidth_ =
        std::max(labelWidth_, metrics.horizontalAdvance(qt(sound_role_label(texts, slot))) + 4);
  for (SoundRow* row : rows_) {
    row->open->setToolTip(qt(texts.text(366)));
    row->remove->setToolTip(qt(texts.text(367)));
    row->play->setToolTip(qt(texts.text(368)));
    row->waveform->setToolTip(qt(texts.text(kWaveformTip)));
  }
  if (isVisible()) layout_rows();
}

void SoundListPage::refresh() {
  // A hidden page is filled when it is shown.
  if (!isVisible()) return;
  layout_rows();
  show_sound_page();
  refresh_memory_bar();
}

void SoundListPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Another page may have moved the shared scroll position or changed the project.
  refresh();
}

int SoundListPage::slot_of(const SoundRow* row) const {
  const int scroll = scroll_->isVisible() ? scroll_->value() : 0;
  return sound_page_slot(page_, row->index(), scroll);
}

void SoundListPage::show_sound_page() {
  commit_pending_volume();
  filling_ = true;
  const int maximum = sound_page_scroll_maximum(page_, visibleRows_);
  {
    const QSignalBlocker block(scroll_);
    scroll_->setMaximum(maximum);
    if (maximum > 0)
      scroll_->setValue(std::min(context_.notifier.property(kSharedScroll).toInt(), maximum));
  }
  for (SoundRow* row : rows_) {
    const bool shown = row->index() < visibleRows_;
    row->setVisible(shown);
    if (shown) fill_row(row, slot_of(row));
  }
  filling_ = false;
}

void SoundListPage::fill_row(SoundRow* row, int slot) {
  const Project& project = context_.project;
  const SoundSlot& s = project.slot(slot);
  std::string role = sound_role_label(context_.session.texts, slot);
  if (role.empty()) role = context_.session.text(kSlotStepText) + std::to_string(slot);
  row->label->setText(qt(role));
  row->name_controls(qt(role), context_.session.texts);
  const QString box = qt(file_box_text(s.fileName, project.projectFolder));
  row->file->setText(box);
  row->file->setToolTip(qt(file_box_tooltip(box.toStdString())));
  row->file->setCursorPosition(static_cast<int>(box.size()));
  row->length->setText(qt(s.lengthText));
  for (int n = 1; n <= 16; ++n) row->outputs[n - 1]->setChecked(sound_output(s, n));
  for (int n = 1; n <= 4; ++n) row->sequences[n - 1]->setChecked(sound_sequence(s, n));
  const bool modes = sound_mode_choosable(page_, slot);
  for (int n = 0; n < 4; ++n) {
    row->modes[n]->setVisible(modes);
    if (s.mode == n) row->modes[n]->setChecked(true);
  }
  row->volume->setText(QString::number(s.volume));
  show_waveform(row);
}

// The measurement comes from the cache or, the first time, from the background: the row shows a
// dotted line until then and is drawn again when it arrives.
void SoundListPage::show_waveform(SoundRow* row) {
  const SoundSlot& s = context_.project.slot(slot_of(row));
  if (!s.in_use()) {
    row->waveform->show_sound(nullptr, s.volume, false);
    return;
  }
  SoundMeasurements& measurements = shared_sound_measurements(context_.notifier);
  const std::string path = native_path(s.fileName);
  auto measurement = measurements.request(path);
  row->waveform->show_sound(std::move(measurement), s.volume, measurements.measuring(path));
}

void SoundListPage::waveform_measured(const QString& path) {
  for (SoundRow* row : rows_)
    if (row->isVisible() &&
        native_path(context_.project.slot(slot_of(row)).fileName) == path.toStdString())
      show_waveform(row);
}

void SoundListPage::open_sound_view(SoundRow* row) {
  if (context_.notifier.locked() || !context_.project.slot(slot_of(row)).in_use()) return;
  commit_pending_volume();
  const int slot = slot_of(row);
  SoundViewWindow view(
      context_, slot,
      [this, slot] {
        slot_edited(slot);
        show_sound_page();
        refresh_memory_bar();
        names_changed();
      },
      window());
  view.exec();
}

void SoundListPage::refresh_memory_bar() {
  memory_->show_usage(sound_bytes_total(context_.project), context_.session.settings.sdCardSize,
                      context_.session.host.decimal_mark());
}

void SoundListPage::set_locked(bool locked) {
  for (SoundRow* row : rows_) {
    row->open->setEnabled(!locked);
    row->remove->setEnabled(!locked);
    row->play->setEnabled(!locked);
  }
}

void SoundListPage::scroll_to(int value) {
  if (filling_) return;
  context_.notifier.setProperty(kSharedScroll, value);
  show_sound_page();
}

void SoundListPage::wheelEvent(QWheelEvent* event) {
  if (!scroll_->isVisible()) return;
  const int steps = event->angleDelta().y() / 120;
  scroll_->setValue(scroll_->value() - steps * kWheelRows);
  event->accept();
}

// A volume typed and not yet confirmed by leaving the box must not be lost when the rows move
// on to other slots; a value out of range there is simply dropped, as the box is refilled.
void SoundListPage::commit_pending_volume() {
  if (!editedVolume_) return;
  SoundRow* row = editedVolume_;
  editedVolume_ = nullptr;
  const int slot = slot_of(row);
  slot_changed(slot, keep_slot_volume(context_.project, context_.session, slot,
                                      row->volume->text().toStdString()));
}

// Each action on a slot is a step of its own in the Edit menu, named after the slot; typing
// counts as one action when the box is left.
void SoundListPage::slot_edited(int slot) {
  emit context_.notifier.edited(qt(context_.session.text(kSlotStepText) + std::to_string(slot)));
}

// An edit of a slot that changed it is a step; the views it names follow it.
bool SoundListPage::slot_changed(int slot, const EditResult& result) {
  if (!changed_anything(result)) return false;
  slot_edited(slot);
  if (result.refresh == 0) return true;
  show_sound_page();
  if (result.refresh & static_cast<unsigned>(Refresh::MemoryBar)) refresh_memory_bar();
  if (result.refresh & static_cast<unsigned>(Refresh::FunctionNames)) names_changed();
  return true;
}

// Row handlers ---------------------------------------------------------------------------------

void SoundListPage::register_control(QWidget* widget, SoundRow* row, SoundRowControl kind,
                                     int number) {
  controls_[widget] = {widget, row, kind, number};
  widget->setAttribute(Qt::WA_Hover);
  widget->installEventFilter(this);
}

void SoundListPage::connect_row(SoundRow* row) {
  using C = SoundRowControl;
  register_control(row->label, row, C::RoleLabel);
  register_control(row->file, row, C::FileBox);
  register_control(row->open, row, C::Open);
  register_control(row->remove, row, C::Delete);
  register_control(row->play, row, C::Play);
  register_control(row->volume, row, C::Volume);
  for (int n = 0; n < 4; ++n) register_control(row->modes[n], row, C::Mode, n + 1);
  for (int n = 0; n < 16; ++n) register_control(row->outputs[n], row, C::Output, n + 1);
  for (int n = 0; n < 4; ++n) register_control(row->sequences[n], row, C::Sequence, n + 1);
  row->installEventFilter(this);
  row->length->installEventFilter(this);
  row->waveform->installEventFilter(this);
  row->waveform->setToolTip(qt(context_.session.texts.text(kWaveformTip)));
  connect(row->waveform, &WaveformThumb::clicked, this, [this, row] { open_sound_view(row); });
  row->open->setToolTip(qt(context_.session.texts.text(366)));
  row->remove->setToolTip(qt(context_.session.texts.text(367)));
  row->play->setToolTip(qt(context_.session.texts.text(368)));

  connect(row->open, &QToolButton::clicked, this, [this, row] { choose_file(row, false); });
  connect(row->remove, &QToolButton::clicked, this, [this, row] { remove_file(row); });
  connect(row->play, &QToolButton::clicked, this, [this, row] { play_file(row); });
  connect(row->file, &QLineEdit::textEdited, this, [this, row] { file_typed(row); });
  connect(row->volume, &QLineEdit::textEdited, this, [this, row] {
    if (filling_) return;
    editedVolume_ = row;
    sound_volume_typed(context_.project, context_.session, slot_of(row),
                       row->volume->text().toStdString());
  });
  connect(row->modeGroup, &QButtonGroup::idClicked, this, [this, row](int mode) {
    if (filling_) return;
    slot_changed(slot_of(row),
                 set_slot_mode(context_.project, context_.session, slot_of(row), mode));
  });
  for (int n = 0; n < 16; ++n)
    connect(row->outputs[n], &QCheckBox::clicked, this, [this, row, n](bool on) {
      if (filling_) return;
      slot_changed(slot_of(row),
                   set_slot_output(context_.project, context_.session, slot_of(row), n + 1, on));
    });
  for (int n = 0; n < 4; ++n)
    connect(row->sequences[n], &QCheckBox::clicked, this, [this, row, n](bool on) {
      if (filling_) return;
      slot_changed(slot_of(row),
                   set_slot_sequence(context_.project, context_.session, slot_of(row), n + 1, on));
    });
}

void SoundListPage::choose_file(SoundRow* row, bool systemDialog) {
  if (context_.notifier.locked()) return;
  Session& session = context_.session;
  const int slot = slot_of(row);
  std::optional<std::string> path;
  if (systemDialog) {
    // Sound files of any kind come first: the module's own WAV files and what is converted.
    const std::string filter =
        sound_file_filter(session.text(kSoundFilesText)) + ";;" + session.text(281);
    path = session.host.choose_open_file({session.settings.soundDir, "wav", filter, ""});
  } else {
    std::string label = sound_role_label(session.texts, slot);
    if (!label.empty()) label.pop_back();
    path = SoundChooserDialog::choose(
        session.texts, session.settings, shared_sound_preview(context_.notifier),
        qt(session.text(366) + " (" + label + ")"), session.settings.soundDir, window());
  }
  if (path) take_file(row, *path);
}

// A chosen or dropped file; one the module cannot play is offered for conversion first.
void SoundListPage::take_file(SoundRow* row, const std::string& path) {
  const int slot = slot_of(row);
  slot_changed(slot, choose_slot_file(context_.project, context_.session, slot, path));
}

void SoundListPage::remove_file(SoundRow* row) {
  if (context_.notifier.locked()) return;
  const int slot = slot_of(row);
  slot_changed(slot, remove_slot_file(context_.project, context_.session, slot));
}

void SoundListPage::play_file(SoundRow* row) {
  if (context_.notifier.locked()) return;
  const std::string& file = context_.project.slot(slot_of(row)).fileName;
  if (!file.empty()) shared_sound_preview(context_.notifier).play(native_path(file));
}

void SoundListPage::file_typed(SoundRow* row) {
  if (filling_) return;
  if (changed_anything(type_slot_file(context_.project, context_.session, slot_of(row),
                                      row->file->text().toStdString())))
    editedFile_ = row;
}

// A typed name is checked once the user is done with it, not on every key.
void SoundListPage::file_left(SoundRow* row) {
  if (editedFile_ != row) return;
  editedFile_ = nullptr;
  const int slot = slot_of(row);
  leave_slot_file(context_.project, context_.session, slot);
  // The typing changed the slot's file already: leaving ends that step, and the views follow.
  slot_edited(slot);
  show_sound_page();
  refresh_memory_bar();
  names_changed();
}

bool SoundListPage::volume_left(SoundRow* row) {
  editedVolume_ = nullptr;
  const int slot = slot_of(row);
  const EditResult result = commit_slot_volume(context_.project, context_.session, slot,
                                               row->volume->text().toStdString());
  if (result.accepted) {
    slot_changed(slot, result);
    show_waveform(row);
    return true;
  }
  // The box keeps the focus until it holds a volume the module can play.
  QTimer::singleShot(0, row->volume, [volume = row->volume] {
    volume->setFocus(Qt::OtherFocusReason);
    volume->selectAll();
  });
  return false;
}

// Names that show a slot's file (the additional sounds' functions, the random sound labels)
// follow a new or removed file.
void SoundListPage::names_changed() {
  refresh_sound_names(context_, window());
  refresh_function_names(context_, window());
}

// Hints and keyboard ---------------------------------------------------------------------------

void SoundListPage::show_hint(const Control& control) {
  hint_->setText(qt(sound_hint(context_.project, context_.session.texts, page_,
                               slot_of(control.row), control.kind, control.number)));
}

// Up and Down move to the same control of the row above or below, scrolling at the list's
// ends; Page Up and Page Down move the list by a page.
bool SoundListPage::move_focus(const Control& control, int key) {
  const int step = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
  if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
    scroll_->setValue(scroll_->value() + (key == Qt::Key_PageUp ? -1 : 1) * visibleRows_);
    return true;
  }
  if (step == 0) return false;
  const int target = control.row->index() + step;
  if (target < 0 || target >= visibleRows_) {
    scroll_->setValue(scroll_->value() + step);
    return true;
  }
  for (const auto& [object, other] : controls_)
    if (other.row->index() == target && other.kind == control.kind &&
        other.number == control.number && other.widget->isVisible())
      other.widget->setFocus(Qt::TabFocusReason);
  return true;
}

bool SoundListPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == rowsArea_ && event->type() == QEvent::Resize) {
    refresh();
    return false;
  }
  const auto found = controls_.find(watched);
  if (found == controls_.end()) {
    // The row's panel, its length and the list's background have no hint.
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::Enter) hint_->clear();
    return QWidget::eventFilter(watched, event);
  }
  const Control& control = found->second;
  using C = SoundRowControl;
  switch (event->type()) {
    case QEvent::Enter:
      show_hint(control);
      break;
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const bool inside =
          static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint());
      // A click into the file box chooses a file as the open button does; the right button
      // on the open button asks the system's file dialog instead of the sound chooser.
      if (inside && control.kind == C::FileBox && mouse->button() == Qt::LeftButton) {
        choose_file(control.row, false);
        return true;
      }
      if (inside && control.kind == C::Open && mouse->button() == Qt::RightButton) {
        choose_file(control.row, true);
        return true;
      }
      break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
      if (control.kind == C::FileBox && !dropped_file(event).empty()) {
        static_cast<QDropEvent*>(event)->acceptProposedAction();
        return true;
      }
      break;
    case QEvent::Drop:
      if (control.kind == C::FileBox && !dropped_file(event).empty()) {
        static_cast<QDropEvent*>(event)->acceptProposedAction();
        if (!context_.notifier.locked()) take_file(control.row, dropped_file(event));
        return true;
      }
      break;
    case QEvent::KeyPress:
      if (move_focus(control, static_cast<QKeyEvent*>(event)->key())) return true;
      break;
    case QEvent::FocusIn:
      if (control.kind == C::FileBox) editedFile_ = nullptr;
      if (control.kind == C::Volume && editedVolume_ != control.row) editedVolume_ = nullptr;
      break;
    case QEvent::FocusOut: {
      // Focus that goes to a message box or another window comes back; only a move within the
      // window ends the edit.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
      if (control.kind == C::FileBox) file_left(control.row);
      if (control.kind == C::Volume && !filling_ && control.row->isVisible())
        volume_left(control.row);
      break;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace sonarik
