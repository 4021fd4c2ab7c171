#include "ui/sound_view_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/paths.h"
#include "core/text.h"
#include "image/sound_list_pages.h"
#include "sdcard/sound_levels.h"
#include "sdcard/sound_measure_cache.h"
#include "sdcard/sound_mends.h"
#include "ui/main_context.h"
#include "ui/qt_text.h"
#include "ui/waveform_plot.h"

namespace sonarik {
namespace {

enum Text {
  kSlotWord = 1503,
  kSuggestedVolume = 1824,
  kTitle = 1826,
  kPeak = 1827,
  kLoudness = 1828,
  kSeam = 1829,
  kZoomIn = 1830,
  kZoomOut = 1831,
  kCrossfade = 1832,
  kApplyVolume = 1833,
  kEnd = 1834,
  kStart = 1835,
  kLength = 1836,
  kClipped = 1837,
  kNoLoudness = 1838,
  kSmooth = 1839,
  kClicks = 1842,
  kClose = 1843,
  kCrossfaded = 1844,
  kCannotMeasure = 1845,
  kGroup = 1846,
  kNotALoop = 1847,
};

// The closest zoom shows this many samples across the window: single samples stay apart.
constexpr size_t kFewestShown = 256;

}  // namespace

SoundViewWindow::SoundViewWindow(MainContext& context, int slot, std::function<void()> edited,
                                 QWidget* parent)
    : QDialog(parent), context_(context), slot_(slot), edited_(std::move(edited)) {
  setObjectName("frm_sound_view");
  const Session& s = context_.session;
  std::string label = sound_role_label(s.texts, slot);
  if (!label.empty() && label.back() == ':') label.pop_back();
  setWindowTitle(
      qt(s.text(kTitle) + ": " + s.text(kSlotWord) + std::to_string(slot) + " (" + label + ")"));

  auto* layout = new QVBoxLayout(this);
  figures_ = new QLabel(this);
  figures_->setObjectName("lab_sound_figures");
  figures_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(figures_);
  waveform_ = new WaveformPlot(this);
  layout->addWidget(waveform_, 2);
  scroll_ = new QScrollBar(Qt::Horizontal, this);
  scroll_->setObjectName("scroll_waveform");
  layout->addWidget(scroll_);
  seam_ = new SeamPlot(this);
  seam_->set_labels(qt(s.text(kEnd)), qt(s.text(kStart)));
  layout->addWidget(seam_, 1);

  auto* buttons = new QHBoxLayout();
  const auto button = [this, buttons](const char* name, int text) {
    auto* b = new QPushButton(qt(context_.session.text(text)), this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  zoomIn_ = button("cmd_zoom_in", kZoomIn);
  zoomOut_ = button("cmd_zoom_out", kZoomOut);
  buttons->addStretch(1);
  crossfade_ = button("cmd_crossfade", kCrossfade);
  volume_ = button("cmd_suggested_volume", kApplyVolume);
  QPushButton* close = button("cmd_close", kClose);
  layout->addLayout(buttons);

  connect(zoomIn_, &QPushButton::clicked, this, [this] { zoom(0.5); });
  connect(zoomOut_, &QPushButton::clicked, this, [this] { zoom(2); });
  connect(scroll_, &QScrollBar::valueChanged, this, [this] { show_zoomed(); });
  connect(crossfade_, &QPushButton::clicked, this, [this] { crossfade(); });
  connect(volume_, &QPushButton::clicked, this, [this] { apply_volume(); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  load();
}

// The view reads the whole sound for its zoom; the figures come from the cache, as the list's.
void SoundViewWindow::load() {
  const std::string path = native_path(context_.project.slot(slot_).fileName);
  samples_ = module_samples(path).value_or(std::vector<int16_t>{});
  span_ = samples_.size();
  waveform_->show_samples(&samples_, context_.project.slot(slot_).volume / 100.0);
  show_zoomed();
  show_figures();
}

void SoundViewWindow::show_figures() {
  const Session& s = context_.session;
  const char mark = s.host.decimal_mark();
  const SlotMeasurements sounds = measure_slots(context_.project, sound_measure_cache());
  const auto& m = sounds[static_cast<size_t>(slot_)];
  const bool loops = slot_loops(context_.project, slot_);
  crossfade_->setEnabled(m && loops && seam_clicks(*m));
  const auto suggestion = suggested_volume(context_.project, sounds, slot_);
  volume_->setEnabled(suggestion.has_value());
  if (!m) {
    figures_->setText(qt(s.text(kCannotMeasure)));
    seam_->show_seam({}, {}, false);
    return;
  }
  const int volume = context_.project.slot(slot_).volume;
  std::string loudness = s.text(kNoLoudness);
  if (const auto l = m->loudness_at(volume)) {
    loudness = format_fixed(*l, 1, mark) + " LUFS";
    if (const auto level = slot_loudness(context_.project, sounds, slot_))
      loudness += " (" + s.text(kGroup) + format_fixed(level->group, 1, mark) + " LUFS)";
  }
  if (suggestion) loudness += ", " + s.text(kSuggestedVolume) + std::to_string(*suggestion);
  const std::string peak = m->peak > 0 ? format_fixed(m->peak_dbfs(), 1, mark) + " dBFS" : "-";
  std::string seam = s.text(kNotALoop);
  if (loops)
    seam = format_fixed(m->seam.ratio(), 1, mark) + " (" +
           s.text(seam_clicks(*m) ? kClicks : kSmooth) + ")";
  figures_->setText(qt(s.text(kLength) + format_fixed(m->seconds(), 3, mark) + " s    " +
                       s.text(kPeak) + peak + "    " + s.text(kClipped) +
                       format_fixed(m->clipped_percent(volume), 1, mark) + " %\n" +
                       s.text(kLoudness) + loudness + "\n" + s.text(kSeam) + seam));
  seam_->show_seam(m->tail, m->head, loops && seam_clicks(*m));
}

void SoundViewWindow::zoom(double factor) {
  const size_t fewest = std::min(samples_.size(), kFewestShown);
  const auto span = static_cast<size_t>(std::llround(static_cast<double>(span_) * factor));
  const size_t centre = static_cast<size_t>(scroll_->value()) + span_ / 2;
  span_ = std::clamp(span, fewest, samples_.size());
  scroll_->setValue(static_cast<int>(centre > span_ / 2 ? centre - span_ / 2 : 0));
  show_zoomed();
}

void SoundViewWindow::show_zoomed() {
  const size_t rest = samples_.size() - span_;
  {
    const QSignalBlocker block(scroll_);
    scroll_->setRange(0, static_cast<int>(rest));
    scroll_->setPageStep(static_cast<int>(std::max<size_t>(1, span_)));
    scroll_->setSingleStep(static_cast<int>(std::max<size_t>(1, span_ / 10)));
  }
  scroll_->setVisible(rest > 0);
  zoomIn_->setEnabled(span_ > std::min(samples_.size(), kFewestShown));
  zoomOut_->setEnabled(rest > 0);
  waveform_->show_range(std::min(static_cast<size_t>(scroll_->value()), rest), span_);
}

void SoundViewWindow::crossfade() {
  Session& s = context_.session;
  const LoopMend mend = mend_loop_seam(context_.project, s, slot_);
  if (!mend.ok) {
    s.host.message(MessageIcon::Critical, s.text(kTitle), mend.message);
    return;
  }
  s.host.set_status(s.text(kCrossfaded) + mend.path);
  if (edited_) edited_();
  load();
}

void SoundViewWindow::apply_volume() {
  const SlotMeasurements sounds = measure_slots(context_.project, sound_measure_cache());
  if (!apply_suggested_volume(context_.project, context_.session, sounds, slot_)) return;
  if (edited_) edited_();
  load();
}

}  // namespace sonarik
