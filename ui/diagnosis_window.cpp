#include "ui/diagnosis_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <ctime>

#include "ui/diagnosis_panels.h"
#include "ui/diagnosis_plot.h"
#include "ui/diagnosis_test_column.h"
#include "ui/fitting_scroll_area.h"
#include "ui/main_context.h"
#include "ui/present_window.h"
#include "ui/qt_text.h"

namespace sonarik {
namespace {

// The first tick comes a little later, so the window is drawn before the first exchange.
constexpr int kFirstTickMs = 200;
constexpr int kPollIntervalMs = 25;
constexpr int kCloseAfterPassMs = 2000;

constexpr int kCableCaptionText = 17;
constexpr int kCardCaptionText = 424;
constexpr int kExitText = 45;
constexpr int kRecordText = 679;
constexpr int kStopRecordingText = 680;
constexpr int kPlayText = 681;
constexpr int kStopPlaybackText = 682;
constexpr int kRecordingFrameText = 683;
constexpr int kPlayingText = 688;
constexpr int kCardRecordingFrameText = 241;
constexpr int kCardRecordingText = 689;
constexpr int kRecordingFilterText = 690;
constexpr int kTestBoxText = 1221;
constexpr int kPlotText = 1210;
constexpr int kRecordingFailedText = 1223;

const QColor kOnline(0, 192, 0);
const QColor kOffline(255, 0, 0);

}  // namespace

DiagnosisWindow::DiagnosisWindow(MainContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context), cable_(context.session), poll_(cable_.link) {
  setObjectName("frm_diagnose");
  // Transfers must not reach for the port while the window polls it.
  setWindowModality(Qt::ApplicationModal);
  build();
  timer_ = new QTimer(this);
  timer_->setObjectName("Timer1");
  connect(timer_, &QTimer::timeout, this, &DiagnosisWindow::tick);
  qApp->installEventFilter(this);
}

DiagnosisWindow::~DiagnosisWindow() {
  qApp->removeEventFilter(this);
}

void DiagnosisWindow::build() {
  auto* layout = new QVBoxLayout(this);
  // The plot shares the height with the displays and folds away on a small screen.
  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->setObjectName("spl_diagnose");
  splitter->setChildrenCollapsible(true);
  auto* displays = new QWidget();
  auto* top = new QHBoxLayout(displays);
  top->setContentsMargins(0, 0, 0, 0);
  panels_ = new DiagnosisPanels(displays);
  top->addWidget(panels_, 1);
  testColumn_ = new DiagnosisTestColumn(displays);
  testColumn_->hide();
  top->addWidget(testColumn_);
  // The displays are taller than a laptop screen: they scroll there, beside a plot that keeps
  // its share.
  splitter->addWidget(new FittingScrollArea(displays, splitter));
  splitter->setCollapsible(0, false);

  auto* bottom = new QHBoxLayout();
  recordingFrame_ = new QGroupBox(this);
  recordingFrame_->setObjectName("fra_sdcard");
  auto* recording = new QHBoxLayout(recordingFrame_);
  record_ = new QPushButton(recordingFrame_);
  record_->setObjectName("cmd_diagnose_record");
  play_ = new QPushButton(recordingFrame_);
  play_->setObjectName("cmd_diagnose_play");
  slider_ = new QSlider(Qt::Horizontal, recordingFrame_);
  slider_->setObjectName("sli_diagnose");
  slider_->setMinimumWidth(220);
  time_ = new QLabel("000.000 s", recordingFrame_);
  time_->setObjectName("lab_time");
  time_->setMinimumWidth(time_->fontMetrics().horizontalAdvance("0000.000 s"));
  for (QWidget* w : std::initializer_list<QWidget*>{record_, play_, slider_, time_})
    recording->addWidget(w);
  bottom->addWidget(recordingFrame_, 1);
  online_ = new QFrame(this);
  online_->setObjectName("shp_online");
  online_->setFixedSize(18, 18);
  online_->setFrameShape(QFrame::Box);
  online_->setAutoFillBackground(true);
  set_lamp(online_, kOffline);
  bottom->addWidget(online_);
  test_ = new QCheckBox(this);
  test_->setObjectName("chk_test");
  bottom->addWidget(test_);
  exit_ = new QPushButton(this);
  exit_->setObjectName("cmd_exit");
  bottom->addWidget(exit_);

  auto* plotFrame = new QGroupBox(splitter);
  plotFrame->setObjectName("fra_plot");
  auto* plotLayout = new QVBoxLayout(plotFrame);
  plot_ = new DiagnosisPlot(context_.session, plotFrame);
  plotLayout->addWidget(plot_);
  splitter->addWidget(plotFrame);
  splitter->setStretchFactor(1, 1);
  layout->addWidget(splitter, 1);
  layout->addLayout(bottom);

  connect(record_, &QPushButton::clicked, this, &DiagnosisWindow::toggle_recording);
  connect(play_, &QPushButton::clicked, this, &DiagnosisWindow::toggle_playback);
  connect(slider_, &QSlider::valueChanged, this, [this](int n) {
    if (slider_->isEnabled()) show_record(n);
  });
  connect(test_, &QCheckBox::toggled, this,
          [this](bool checked) { poll_.stepper().set_checked(checked); });
  connect(exit_, &QPushButton::clicked, this, &QWidget::close);
  connect(panels_->nautic_button(), &QPushButton::clicked, this,
          [this] { poll_.decoder().request_nautic_read(); });
}

void DiagnosisWindow::apply_captions() {
  const Session& s = context_.session;
  setWindowTitle(
      qt(s.text(source_ == DiagnosisSource::Cable ? kCableCaptionText : kCardCaptionText)));
  panels_->apply_captions(s.texts);
  testColumn_->apply_captions(s.texts);
  plot_->apply_captions(s.texts);
  findChild<QGroupBox*>("fra_plot")->setTitle(qt(s.text(kPlotText)));
  exit_->setText(qt(s.text(kExitText)));
  record_->setText(qt(s.text(kRecordText)));
  play_->setText(qt(s.text(kPlayText)));
  test_->setText(qt(s.text(kTestBoxText)));
}

void DiagnosisWindow::open(DiagnosisSource source, bool testMode) {
  Session& s = context_.session;
  source_ = source;
  s.host.set_status("");
  timer_->stop();
  apply_captions();
  active_ = true;
  testColumn_->setVisible(testMode);
  poll_.activate(testMode);
  {
    const QSignalBlocker quiet(test_);
    test_->setChecked(testMode);
  }
  testColumn_->clear();
  panels_->clear_motor_flags();
  plot_->clear();
  framesShown_ = 0;
  closingAfterTest_ = false;
  playing_ = false;
  liveClock_.start();
  set_lamp(online_, kOffline);
  if (source == DiagnosisSource::Cable) {
    recordingFrame_->setTitle(qt(s.text(kRecordingFrameText)));
    slider_->setEnabled(false);
    record_->setEnabled(true);
    play_->setEnabled(true);
    // The port the user chose now, not the one of the last opening.
    cable_.link.device = s.settings.serialDevice;
    // Opened here rather than by the first failed poll, so values show at once.
    if (!cable_.port.is_open()) cable_.port.open(cable_.link.chosen_device());
    timer_->setInterval(kFirstTickMs);
    timer_->start();
  } else {
    open_card_recording();
  }
  present_window(*this);
  // Not a value box: a blinking cursor in one would look like something to type into.
  exit_->setFocus();
}

std::optional<int> DiagnosisWindow::table_position() const {
  return active_ ? tablePosition_ : std::nullopt;
}

// Polling ----------------------------------------------------------------------------------------

void DiagnosisWindow::tick() {
  timer_->setInterval(kPollIntervalMs);
  if (poll_.busy()) return;
  const bool recording = poll_.recorder().recording();
  const int recorded = poll_.recorder().record_count();
  const PollResult result = poll_.tick();
  // A frame that did not reach the file (a full disk, a pulled stick) would leave a recording
  // with a hole while the window goes on saying it records: stop it and say so.
  if (recording && poll_.recorder().recording() && result.outcome == PollOutcome::Decoded &&
      poll_.recorder().record_count() == recorded)
    recording_failed();
  show_result(result);
}

void DiagnosisWindow::recording_failed() {
  Session& s = context_.session;
  stop_recording();
  s.host.message(MessageIcon::Critical, s.text(kCableCaptionText), s.text(kRecordingFailedText));
}

void DiagnosisWindow::show_result(const PollResult& result) {
  if (result.indicator != OnlineIndicator::Unchanged && !playing_)
    set_online(result.indicator == OnlineIndicator::Online);
  if (result.recordTime) time_->setText(qt(*result.recordTime));
  // A poll that was under way when playback began must not overwrite the record shown.
  if (result.display && !playing_)
    show_display(*result.display, static_cast<double>(liveClock_.elapsed()) / 1000);
  if (result.testRan) {
    testColumn_->show_results(poll_.test_program());
    if (result.testPassed && !closingAfterTest_) {
      closingAfterTest_ = true;
      QTimer::singleShot(kCloseAfterPassMs, this, &QWidget::close);
    }
  }
  // The test box clears itself after the last run of test steps.
  if (test_->isChecked() != poll_.stepper().checked()) {
    const QSignalBlocker quiet(test_);
    test_->setChecked(poll_.stepper().checked());
  }
  if (result.closeWindow) close();
}

void DiagnosisWindow::show_display(const DiagnosisDisplay& display, double seconds) {
  panels_->show_display(display);
  plot_->add(seconds, display.measures);
  set_table_position(static_cast<int>(display.measures.tablePosition));
  ++framesShown_;
}

void DiagnosisWindow::set_online(bool online) {
  set_lamp(online_, online ? kOnline : kOffline);
}

void DiagnosisWindow::set_table_position(std::optional<int> position) {
  if (position == tablePosition_) return;
  tablePosition_ = position;
  emit tablePositionChanged(position.value_or(-1));
}

// Recording and playback -------------------------------------------------------------------------

void DiagnosisWindow::toggle_recording() {
  if (poll_.recorder().recording()) {
    stop_recording();
    return;
  }
  Session& s = context_.session;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const auto path = s.host.choose_save_file(
      {"", "dat", s.text(kRecordingFilterText), proposed_recording_name(local)});
  // A cancelled dialog or a file that cannot be written leaves the window as it was.
  if (!path || !poll_.recorder().start(*path)) return;
  record_->setText(qt(s.text(kStopRecordingText)));
  play_->setEnabled(false);
}

void DiagnosisWindow::stop_recording() {
  if (!poll_.recorder().recording()) return;
  poll_.recorder().stop();
  record_->setText(qt(context_.session.text(kRecordText)));
  play_->setEnabled(true);
}

void DiagnosisWindow::toggle_playback() {
  if (playing_) {
    stop_playback();
    return;
  }
  Session& s = context_.session;
  const auto path = s.host.choose_open_file({"", "dat", s.text(kRecordingFilterText), ""});
  if (!path) return;
  std::optional<DiagnosisPlayback> recording = load_recording(*path, s.settings.sdDrive);
  if (recording) play(std::move(*recording));
}

void DiagnosisWindow::play(DiagnosisPlayback playback) {
  Session& s = context_.session;
  playback_ = std::move(playback);
  playing_ = true;
  poll_.set_playing(true);
  play_->setText(qt(s.text(kStopPlaybackText)));
  record_->setEnabled(false);
  timer_->stop();
  set_online(false);
  s.host.set_status(diagnosis_status(s.text(kPlayingText)));
  plot_->clear();
  const QSignalBlocker quiet(slider_);
  slider_->setEnabled(true);
  slider_->setRange(1, playback_.slider_maximum());
  slider_->setValue(1);
  show_record(1);
}

void DiagnosisWindow::stop_playback() {
  if (!playing_) return;
  play_->setText(qt(context_.session.text(kPlayText)));
  record_->setEnabled(true);
  playing_ = false;
  poll_.set_playing(false);
  const QSignalBlocker quiet(slider_);
  slider_->setEnabled(false);
  slider_->setValue(1);
  plot_->clear();
  liveClock_.restart();
  if (active_ && source_ == DiagnosisSource::Cable) timer_->start();
}

void DiagnosisWindow::show_record(int n) {
  Session& s = context_.session;
  const std::optional<DiagnosisDisplay> display =
      sonarik::show_record(playback_, n, poll_.decoder(), s.host.decimal_mark(), test_mode());
  if (!display) return;
  time_->setText(qt(playback_.time_text(n, s.host.decimal_mark())));
  show_display(*display, static_cast<double>(n - 1) / playback_.records_per_second());
}

void DiagnosisWindow::open_card_recording() {
  Session& s = context_.session;
  recordingFrame_->setTitle(qt(s.text(kCardRecordingFrameText)));
  record_->setEnabled(false);
  play_->setEnabled(false);
  timer_->stop();
  playback_ = load_card_recording(s.settings.sdDrive)
                  .value_or(DiagnosisPlayback(std::string(), kCardRecordsPerSecond));
  const QSignalBlocker quiet(slider_);
  slider_->setEnabled(true);
  slider_->setRange(1, playback_.slider_maximum());
  slider_->setValue(1);
  show_record(1);
  s.host.set_status(diagnosis_status(s.text(kCardRecordingText)));
}

// Closing and keys -------------------------------------------------------------------------------

void DiagnosisWindow::closeEvent(QCloseEvent* event) {
  stop_recording();
  stop_playback();
  timer_->stop();
  // A poll still waits for its frame: it closes the window when it ends.
  if (!poll_.close()) {
    event->ignore();
    return;
  }
  active_ = false;
  playing_ = false;
  set_table_position(std::nullopt);
  event->accept();
}

bool DiagnosisWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !isVisible())
    return QWidget::eventFilter(watched, event);
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != this) return QWidget::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key == Qt::Key_Escape) {
    close();
    return true;
  }
  if (key == Qt::Key_Space) {
    test_->toggle();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace sonarik
