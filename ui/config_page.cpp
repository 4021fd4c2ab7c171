#include "ui/config_page.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/cv_blocks.h"
#include "core/language_table.h"
#include "image/config_edit.h"
#include "image/config_page_table.h"
#include "ui/accessible_names.h"
#include "ui/config_binder.h"
#include "ui/driving_sound_diagram.h"
#include "ui/main_context.h"
#include "ui/qt_text.h"
#include "ui/sequence_editors.h"
#include "ui/tab_colours.h"
#include "ui/threshold_diagram.h"
#include "ui/throttle_curve_editor.h"

namespace sonarik {
namespace {

constexpr int kThrottleCurveCaption = 101;

QString tab_caption(const LanguageTable& texts, int caption, std::string_view suffix,
                    int caption2) {
  PageControl c;
  c.caption = caption;
  c.suffix = suffix;
  c.caption2 = caption2;
  return qt(caption_text(texts, c));
}

}  // namespace

ConfigPage::ConfigPage(MainContext& context, QWidget* parent)
    : QWidget(parent),
      context_(context),
      binder_(new ConfigBinder(context, this)),
      sequences_(new SequenceEditors(context, this)) {
  setObjectName("pic_konfig_1");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("xts_konfig");
  tabs_->setUsesScrollButtons(true);
  for (int i = 0; i < kTabCount; ++i) {
    auto* page = new QWidget(tabs_);
    page->setObjectName(QString("pic_konfig_tab(%1)").arg(i));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    tabs_->addTab(page, QString());
  }
  use_tab_colours(tabs_);
  layout->addWidget(tabs_);
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    if (isVisible()) ensure_built(index);
  });
  // A load, a new project or an import: the output types are applied again before the page
  // shows the project.
  connect(&context_.notifier, &MainNotifier::projectChanged, this, [this] {
    refresh_all(context_.project, context_.session);
    refresh();
  });
  binder_->onRefreshed = [this] {
    refresh_channel_tabs();
    refresh_diagrams();
    sequences_->refresh();
  };
  // A step operation or an import changes step counts and options the page's fields show.
  sequences_->onEdited = [this] { binder_->refresh(); };
  binder_->shownSequences = [this] { return sequences_->shown(); };
  // The diagnosis window reports the module's table position; the diagram keeps the last one so
  // a tab built later still shows it.
  connect(&context_.notifier, &MainNotifier::liveTablePositionChanged, this, [this](int position) {
    livePosition_ = position;
    if (drivingSound_) drivingSound_->set_live_position(position);
  });
}

void ConfigPage::edit_setting(int cv, int value, bool dragging) {
  // The diagrams' points and thresholds are controls of the edit path like the page's fields.
  if (std::optional<ControlId> control = control_for_cv(cv))
    binder_->edit_control(*control, value, !dragging);
}

void ConfigPage::refresh_diagrams() {
  if (drivingSound_) drivingSound_->refresh();
  if (thresholds_) thresholds_->update();
  if (throttle_) throttle_->refresh();
}

QWidget* ConfigPage::with_driving_sound_diagram(QWidget* frames, QWidget* parent) {
  // The frames scroll above the picture; the user can give either more room.
  auto* page = new QSplitter(Qt::Vertical, parent);
  page->setChildrenCollapsible(false);
  page->addWidget(frames);
  auto* picture = new QWidget(page);
  auto* pictureLayout = new QVBoxLayout(picture);
  pictureLayout->setContentsMargins(8, 0, 8, 4);
  drivingSound_ = new DrivingSoundDiagram(
      context_, [this](int cv, int value, bool dragging) { edit_setting(cv, value, dragging); },
      picture);
  drivingSound_->set_live_position(livePosition_);
  // Low enough that the frames above it fit a 1280 x 800 window; the stages stay readable.
  drivingSound_->setMinimumHeight(200);
  pictureLayout->addWidget(drivingSound_, 1);
  pictureLayout->addWidget(drivingSound_->label());
  page->addWidget(picture);
  // The frames get the height they need; the diagram takes what is left and any extra room.
  page->setStretchFactor(0, 0);
  page->setStretchFactor(1, 1);
  drivingSoundFrames_ = static_cast<QScrollArea*>(frames);
  // Captions and the style settle the frames' height only when their layout runs.
  drivingSoundFrames_->widget()->installEventFilter(this);
  return page;
}

bool ConfigPage::eventFilter(QObject* watched, QEvent* event) {
  if (drivingSoundFrames_ && watched == drivingSoundFrames_->widget() &&
      event->type() == QEvent::LayoutRequest)
    fit_driving_sound_frames();
  return QWidget::eventFilter(watched, event);
}

void ConfigPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ensure_built(tabs_->currentIndex());
}

void ConfigPage::apply_captions(const LanguageTable& texts) {
  const std::vector<PageTab>& table = config_page_tabs();
  for (int i = 0; i < kTabCount; ++i) {
    const PageTab& tab = table[static_cast<size_t>(i)];
    tabs_->setTabText(
        i, tab.caption < 0 ? qt(std::string(tab.fixedCaption)) : qt(texts.text(tab.caption)));
  }
  for (QTabWidget* strip : strips_) {
    const PageTab& tab = table[static_cast<size_t>(strip->property("configTab").toInt())];
    for (int s = 0; s < strip->count() && s < static_cast<int>(tab.subTabs.size()); ++s) {
      const PageSubTab& sub = tab.subTabs[static_cast<size_t>(s)];
      strip->setTabText(s, tab_caption(texts, sub.caption, sub.suffix, sub.caption2));
    }
  }
  if (throttle_) {
    throttle_->apply_captions(texts);
    for (QTabWidget* strip : strips_)
      if (const int at = strip->indexOf(throttle_); at >= 0)
        strip->setTabText(at, qt(texts.text(kThrottleCurveCaption)));
  }
  binder_->apply_captions();
  sequences_->apply_captions();
  binder_->refresh();
  fit_driving_sound_frames();
  name_from_surroundings(*this);
}

void ConfigPage::fit_driving_sound_frames() {
  if (!drivingSoundFrames_) return;
  // The frames above the diagram get the height their captions need, up to a limit at which
  // they scroll instead, so the diagram keeps the rest of a 1280 x 800 window.
  constexpr int kMostFramesHeight = 320;
  QWidget* content = drivingSoundFrames_->widget();
  const int needed = content->sizeHint().height() + 2 * drivingSoundFrames_->frameWidth();
  drivingSoundFrames_->setMinimumHeight(std::min(kMostFramesHeight, needed));
}

ShownSequences ConfigPage::shown_sequences() const {
  return sequences_->shown();
}

QWidget* ConfigPage::tab_page(int index) const {
  return tabs_->widget(index);
}

void ConfigPage::ensure_built(int index) {
  if (index < 0 || index >= kTabCount || built_[static_cast<size_t>(index)]) return;
  built_[static_cast<size_t>(index)] = true;
  const PageTab& tab = config_page_tabs()[static_cast<size_t>(index)];
  QWidget* page = tab_page(index);
  if (tab.strip.empty()) {
    page->layout()->addWidget(build_sub_page(tab, 0, page));
  } else if (tab.strip == "xts_prop") {
    // One channel at a time: the tab bar chooses which channel's controls the frames show.
    channelTabs_ = new QTabBar(page);
    channelTabs_->setObjectName("xts_prop");
    for (int c = kFirstPropChannel; c <= kLastPropChannel; ++c)
      channelTabs_->addTab(QString("Prop #%1").arg(c));
    connect(channelTabs_, &QTabBar::currentChanged, this,
            [this](int t) { binder_->show_channel(t + kFirstPropChannel); });
    page->layout()->addWidget(channelTabs_);
    auto* row = new QWidget(page);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addWidget(build_sub_page(tab, 0, row), 1);
    thresholds_ = new ThresholdDiagram(
        context_, [this](int cv, int value, bool dragging) { edit_setting(cv, value, dragging); },
        [this] { return binder_->shown_channel(); }, row);
    thresholds_->setFixedWidth(180);
    rowLayout->addWidget(thresholds_);
    page->layout()->addWidget(row);
    channelTabs_->setCurrentIndex(binder_->shown_channel() - kFirstPropChannel);
  } else {
    auto* strip = new QTabWidget(page);
    strip->setObjectName(qt(std::string(tab.strip)));
    strip->setProperty("configTab", index);
    const bool drivingSound = tab.strip == "xts_fahrsound";
    for (size_t s = 0; s < tab.subTabs.size(); ++s) {
      QWidget* frames = build_sub_page(tab, static_cast<int>(s), strip);
      strip->addTab(drivingSound && s == 0 ? with_driving_sound_diagram(frames, strip) : frames,
                    QString());
    }
    if (drivingSound) {
      // The throttle curves belong with the driving sound: the module applies them to the same
      // stick travel the stages divide.
      throttle_ = new ThrottleCurveEditor(
          context_, [this](int cv, int value) { edit_setting(cv, value); }, strip);
      strip->addTab(throttle_, QString());
      throttle_->refresh();
    }
    strips_.push_back(strip);
    page->layout()->addWidget(strip);
  }
  apply_captions(context_.session.texts);
}

QWidget* ConfigPage::build_sub_page(const PageTab& tab, int subTab, QWidget* parent) {
  // A page wider or taller than the window scrolls instead of cutting its controls off.
  auto* scroll = new QScrollArea(parent);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* content = new QWidget(scroll);
  auto* columns = new QHBoxLayout(content);
  columns->setContentsMargins(6, 4, 6, 4);
  columns->setSpacing(8);
  for (const std::vector<int>& column : tab.subTabs[static_cast<size_t>(subTab)].columns) {
    auto* frames = new QVBoxLayout();
    frames->setSpacing(4);
    for (int number : column)
      if (const PageFrame* frame = find_page_frame(number)) {
        QGroupBox* box = binder_->build_frame(*frame, content);
        sequences_->attach(box);
        frames->addWidget(box);
      }
    frames->addStretch(1);
    columns->addLayout(frames);
  }
  columns->addStretch(1);
  scroll->setWidget(content);
  return scroll;
}

void ConfigPage::refresh_channel_tabs() {
  if (!channelTabs_) return;
  const int tabs =
      control_state(context_.project, context_.session, ControlId("xts_prop")).rowCount;
  for (int t = 0; t <= kLastPropChannel - kFirstPropChannel; ++t)
    channelTabs_->setTabVisible(t, t < tabs);
  if (channelTabs_->currentIndex() >= tabs) channelTabs_->setCurrentIndex(0);
}

void ConfigPage::refresh() {
  binder_->refresh();
}

}  // namespace sonarik
