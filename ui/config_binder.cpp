#include "ui/config_binder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QStackedWidget>
#include <QStyleOptionButton>

#include "core/cv_blocks.h"
#include "core/language_table.h"
#include "core/reset_groups.h"
#include "image/chooser_rules.h"
#include "image/control_tips.h"
#include "image/function_catalogue.h"
#include "image/output_types.h"
#include "ui/accessible_names.h"
#include "ui/config_model_adapter.h"
#include "ui/frame_captions.h"
#include "ui/function_chooser_dialog.h"
#include "ui/function_picker.h"
#include "ui/light_switch_grid.h"
#include "ui/main_context.h"
#include "ui/name_refresh.h"
#include "ui/output_chooser_dialog.h"
#include "ui/qt_text.h"
#include "ui/switch_picture.h"

namespace sonarik {
namespace {

constexpr int kChannelFrame = 17;  // the function pickers of the channel shown

// A control alone on its line spans the frame's width instead of squeezing one grid column.
bool spans_line(const PageControl& c) {
  switch (c.kind) {
    case WidgetKind::CheckBox:
    case WidgetKind::OptionButton:
    case WidgetKind::ResetButton:
    case WidgetKind::LightSwitchGrid:
      return true;
    case WidgetKind::Label:
      return c.column < 0;
    default:
      return false;
  }
}

// The list's rows in the current language, as many as exist for the project as it stands.
void fill_list(QComboBox& list, const std::vector<std::string>& rows) {
  const int selected = list.currentIndex();
  const QSignalBlocker quiet(&list);
  list.clear();
  for (const std::string& row : rows) list.addItem(qt(row));
  list.setCurrentIndex(selected < list.count() ? selected : -1);
}

// Number fields pass on only the keys the edit path lets through ("." becomes "," where a
// field holds decimals).
class FieldKeyFilter : public QObject {
 public:
  FieldKeyFilter(int field, QObject* parent) : QObject(parent), field_(field) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (text.size() != 1 || key->key() == Qt::Key_Backspace || !text[0].isPrint()) return false;
    const std::optional<char> passed = filter_field_key(field_, text[0].toLatin1());
    if (passed && *passed != text[0].toLatin1())
      static_cast<QLineEdit*>(watched)->insert(QString(QChar(*passed)));
    return !passed || *passed != text[0].toLatin1();
  }

 private:
  int field_;
};

// One grid of a frame (or of one channel's page of it): where the next control goes.
struct GridCursor {
  QGridLayout* grid = nullptr;
  int row = -1;
  int column = 0;
  struct Placed {
    const PageControl* control;
    QWidget* widget;
    int row, column;
  };
  std::vector<Placed> placed;

  void place(const PageControl& c, QWidget* w) {
    if (c.newRow || row < 0) {
      ++row;
      column = 0;
    }
    if (c.column >= 0) column = c.column;
    placed.push_back({&c, w, row, column++});
  }
  void lay_out() {
    std::vector<int> perRow(static_cast<size_t>(row + 1), 0);
    int columns = 1;
    for (const Placed& p : placed) {
      ++perRow[static_cast<size_t>(p.row)];
      columns = std::max(columns, p.column + 1);
    }
    // The last control of a line takes the rest of it, so a wide list at the end of one line
    // does not widen the column that the lines below share.
    std::vector<size_t> lastOfRow(perRow.size(), 0);
    for (size_t i = 0; i < placed.size(); ++i) lastOfRow[static_cast<size_t>(placed[i].row)] = i;
    for (size_t i = 0; i < placed.size(); ++i) {
      const Placed& p = placed[i];
      const bool alone = perRow[static_cast<size_t>(p.row)] == 1 && spans_line(*p.control);
      if (alone || (i == lastOfRow[static_cast<size_t>(p.row)] && p.column > 0))
        grid->addWidget(p.widget, p.row, p.column, 1, columns + 1 - p.column, Qt::AlignLeft);
      else
        grid->addWidget(p.widget, p.row, p.column);
    }
    grid->setColumnStretch(columns, 1);
  }
};

}  // namespace

ConfigBinder::ConfigBinder(MainContext& context, QObject* parent)
    : QObject(parent), context_(context) {}

QGroupBox* ConfigBinder::build_frame(const PageFrame& frame, QWidget* parent) {
  auto* box = new QGroupBox(parent);
  box->setObjectName(QString("fra_config(%1)").arg(frame.number));
  auto* outer = new QVBoxLayout(box);
  outer->setSpacing(4);
  // Tight margins: the tallest tabs (outputs, output options) fit 1280 x 800 without scrolling.
  outer->setContentsMargins(6, 2, 6, 4);
  QStackedWidget* channels = nullptr;
  std::vector<GridCursor> channelGrids;
  const bool perChannel = std::any_of(frame.controls.begin(), frame.controls.end(),
                                      [](const PageControl& c) { return c.channel > 0; });
  if (perChannel) {
    channels = new QStackedWidget(box);
    for (int c = kFirstPropChannel; c <= kLastPropChannel; ++c) {
      auto* page = new QWidget(channels);
      GridCursor cursor;
      cursor.grid = new QGridLayout(page);
      cursor.grid->setContentsMargins(0, 0, 0, 0);
      channels->addWidget(page);
      channelGrids.push_back(cursor);
    }
    outer->addWidget(channels);
  }
  GridCursor main;
  main.grid = new QGridLayout();
  main.grid->setVerticalSpacing(2);
  outer->addLayout(main.grid);
  const PageControl* previous = nullptr;
  const size_t firstBound = bound_.size();
  for (const PageControl& c : frame.controls) {
    GridCursor& cursor =
        c.channel > 0 ? channelGrids[static_cast<size_t>(c.channel - kFirstPropChannel)] : main;
    QWidget* owner = c.channel > 0 ? channels->widget(c.channel - kFirstPropChannel) : box;
    // A box that is "on" while its number is not 0 reads as a sentence with the number in it:
    // the field sits inside the box's caption.
    if (previous && c.kind == WidgetKind::NumberField && !c.newRow &&
        previous->kind == WidgetKind::CheckBox && previous->index < 0) {
      auto* sentence = static_cast<QCheckBox*>(bound_.back().widget);
      inlineFields_.push_back({sentence, static_cast<QLineEdit*>(make_control(c, sentence))});
    } else {
      cursor.place(c, make_control(c, owner));
    }
    previous = &c;
  }
  std::vector<QWidget*> widgets;
  for (size_t i = firstBound; i < bound_.size(); ++i) widgets.push_back(bound_[i].widget);
  captioned_.push_back(frame_captions(frame, widgets));
  for (GridCursor& cursor : channelGrids) cursor.lay_out();
  main.lay_out();
  frames_.push_back({&frame, box, channels});
  if (channels) channels->setCurrentIndex(shownChannel_ - kFirstPropChannel);
  return box;
}

QWidget* ConfigBinder::make_control(const PageControl& c, QWidget* parent) {
  QWidget* widget = nullptr;
  switch (c.kind) {
    case WidgetKind::NumberField: {
      auto* field = new QLineEdit(parent);
      field->setFixedWidth(field->fontMetrics().horizontalAdvance("00000") + 14);
      field->installEventFilter(new FieldKeyFilter(c.index, field));
      connect(field, &QLineEdit::editingFinished, this, [this, &c, field] {
        // Leaving a field that still shows the project's value is no edit.
        const ControlState now = control_state(context_.project, context_.session, control_id(c));
        if (std_text(field->text()) != now.text) edited(c, std_text(field->text()));
      });
      widget = field;
      break;
    }
    case WidgetKind::CheckBox: {
      auto* box = new QCheckBox(parent);
      connect(box, &QCheckBox::clicked, this, [this, &c](bool on) { edited(c, on); });
      widget = box;
      break;
    }
    case WidgetKind::OptionButton: {
      auto* option = new QRadioButton(parent);
      // Which option of a group is selected is the project's answer, not Qt's grouping.
      option->setAutoExclusive(false);
      connect(option, &QRadioButton::clicked, this, [this, &c] { edited(c, true); });
      widget = option;
      break;
    }
    case WidgetKind::List: {
      auto* list = new QComboBox(parent);
      list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
      connect(list, &QComboBox::activated, this, [this, &c](int row) { edited(c, row); });
      widget = list;
      break;
    }
    case WidgetKind::Slider: {
      auto* slider = new QSlider(Qt::Horizontal, parent);
      slider->setMinimumWidth(180);
      connect(slider, &QSlider::valueChanged, this, [this, &c](int value) {
        if (!refreshing_) edited(c, value);
      });
      widget = slider;
      break;
    }
    case WidgetKind::SliderLabel: {
      auto* label = new QLabel(parent);
      label->setMinimumWidth(label->fontMetrics().horizontalAdvance("0,000 ms") + 6);
      widget = label;
      break;
    }
    case WidgetKind::FunctionPicker:
    case WidgetKind::OutputPicker: {
      const bool output = c.kind == WidgetKind::OutputPicker;
      auto* picker = new FunctionPickerControl(
          output ? FunctionPickerControl::Kind::OutputType : FunctionPickerControl::Kind::Function,
          c.index, parent);
      // One width for every picker, so a long name does not make its neighbours jump; output
      // types get room for their longest German names, the output frame has space to spare.
      picker->setFixedWidth(picker->fontMetrics().averageCharWidth() * (output ? 36 : 28));
      if (const QColor band = control_pad_band_colour(c.index); !output && band.isValid())
        picker->set_back_color(band);
      connect(picker, &FunctionPickerControl::clicked, this,
              [this, &c, picker] { choose_function(c, picker); });
      widget = picker;
      break;
    }
    case WidgetKind::Label:
      widget = new QLabel(parent);
      break;
    case WidgetKind::ResetButton: {
      auto* button = new QPushButton(parent);
      connect(button, &QPushButton::clicked, this, [this, &c] { reset_clicked(c.index); });
      widget = button;
      break;
    }
    case WidgetKind::RemarkField: {
      auto* remark = new QLineEdit(parent);
      remark->setMinimumWidth(remark->fontMetrics().averageCharWidth() * 26);
      connect(remark, &QLineEdit::editingFinished, this, [this, &c, remark] {
        const ControlState now = control_state(context_.project, context_.session, control_id(c));
        if (std_text(remark->text()) != now.text) edited(c, std_text(remark->text()));
      });
      widget = remark;
      break;
    }
    case WidgetKind::SwitchPicture:
      // Even positions are a switch thrown up, odd ones the same switch thrown down.
      widget = new SwitchPicture(
          c.index % 2 == 0 ? SwitchPicture::Lever::Up : SwitchPicture::Lever::Down, parent);
      break;
    case WidgetKind::Line: {
      auto* line = new QFrame(parent);
      line->setFrameShape(QFrame::HLine);
      line->setFrameShadow(QFrame::Sunken);
      widget = line;
      break;
    }
    case WidgetKind::LightSwitchGrid: {
      auto* grid = new LightSwitchGrid(parent);
      grid->onToggle = [this](int row, int light) { toggle_light(row, light); };
      grids_.push_back(grid);
      widget = grid;
      break;
    }
  }
  const ControlId id = control_id(c);
  widget->setObjectName(qt(object_name(c)));
  byName_.insert(widget->objectName(), bound_.size());
  bound_.push_back({&c, widget, id, control_kind(id).has_value()});
  return widget;
}

void ConfigBinder::choose_function(const PageControl& control, QWidget* widget) {
  if (context_.notifier.locked()) return;
  auto* picker = static_cast<FunctionPickerControl*>(widget);
  const int current = picker->funktion_nr();
  int chosen = current;
  if (control.kind == WidgetKind::OutputPicker) {
    OutputChooserDialog& chooser = OutputChooserDialog::of(picker);
    chooser.apply_captions(context_.session.texts);
    chooser.prepare(context_.session.texts, control.index, current);
    chosen = chooser.run(current);
  } else {
    FunctionChooserDialog& chooser = FunctionChooserDialog::of(picker);
    chooser.apply_captions(context_.project, context_.session.texts);
    chooser.prepare(context_.project.cv, {PickerWindow::Main, control.index, 1}, current);
    chosen = chooser.run(current);
    if (chosen == current) return;
  }
  // An output type chosen again still applies its defaults, so it goes through as an edit.
  edited(control, chosen);
}

void ConfigBinder::edited(const PageControl& control, const ControlValue& value) {
  if (refreshing_) return;
  const auto found = byName_.constFind(qt(object_name(control)));
  const Bound* bound = found == byName_.constEnd() ? nullptr : &bound_[found.value()];
  if (context_.notifier.locked() || !bound || !bound->known) {
    if (bound) refresh_control(*bound);
    return;
  }
  after_edit(apply_edit(context_.project, context_.session, bound->id, value), bound);
}

void ConfigBinder::after_edit(const EditResult& result, const Bound* edited, bool endsStep) {
  if (!result.accepted) {
    // A refused value says why; a reset the user declined says nothing.
    if (!result.message.empty())
      context_.session.host.message(MessageIcon::Critical, result.title, result.message,
                                    MessageButtons::Ok);
    if (edited) {
      refresh_control(*edited);
      if (edited->widget->isVisible()) edited->widget->setFocus();
    }
    return;
  }
  refreshing_ = true;
  for (const ControlChange& change : result.changes) {
    const auto found = byName_.constFind(qt(change.id.text()));
    if (found != byName_.constEnd()) refresh_control(bound_[found.value()]);
  }
  if (edited) refresh_control(*edited);
  if (result.refresh & static_cast<unsigned>(Refresh::OutputTypes))
    for (const Bound& b : bound_)
      if (b.control->kind == WidgetKind::OutputPicker ||
          b.control->kind == WidgetKind::NumberField || b.control->kind == WidgetKind::List)
        refresh_control(b);
  refresh_grids();
  refresh_frames();
  refreshing_ = false;
  // A remark is part of its output's name wherever a function names the output.
  if (result.refresh & static_cast<unsigned>(Refresh::FunctionNames) && !bound_.empty()) {
    refresh_function_names(context_, bound_.front().widget);
    refresh_sound_names(context_, bound_.front().widget);
  }
  if (onRefreshed) onRefreshed();
  // Whatever the rules changed besides belongs to this one step of the history.
  if (endsStep) emit context_.notifier.edited(qt(result.stepName));
}

void ConfigBinder::edit_control(const ControlId& id, const ControlValue& value, bool endsStep) {
  if (context_.notifier.locked()) return;
  after_edit(apply_edit(context_.project, context_.session, id, value), nullptr, endsStep);
}

void ConfigBinder::reset_clicked(int group) {
  if (context_.notifier.locked()) return;
  // Groups that act on what an editor shows get the channel tab or the sequence shown.
  const ShownSequences sequences = shownSequences ? shownSequences() : ShownSequences{};
  int shown = 0;
  if (group == static_cast<int>(ResetGroup::ChannelTiming) ||
      group == static_cast<int>(ResetGroup::ChannelFunctions))
    shown = shownChannel_ - kFirstPropChannel;
  else if (group == static_cast<int>(ResetGroup::OutputSequence))
    shown = sequences.output;
  else if (group == static_cast<int>(ResetGroup::FunctionSequence))
    shown = sequences.function;
  after_edit(apply_edit(context_.project, context_.session, ControlId("cmd_reset", group), shown),
             nullptr);
  refresh();
}

void ConfigBinder::toggle_light(int row, int light) {
  if (context_.notifier.locked()) return;
  const ControlId cell("tab_ls", row * (LightSwitchGrid::kLights + 1) + light + 1);
  const ControlState now = control_state(context_.project, context_.session, cell);
  after_edit(apply_edit(context_.project, context_.session, cell, !control_on(now.value)), nullptr);
}

void ConfigBinder::refresh() {
  refreshing_ = true;
  for (const Bound& b : bound_) refresh_control(b);
  refresh_grids();
  refresh_frames();
  refreshing_ = false;
  if (onRefreshed) onRefreshed();
}

void ConfigBinder::refresh_grids() {
  for (LightSwitchGrid* grid : grids_) grid->show_project(context_.project, context_.session);
}

void ConfigBinder::refresh_frames() {
  for (const BuiltFrame& f : frames_) {
    if (f.frame->number == kChannelFrame) {
      // The channel shown: its caption, and why its pickers are greyed when a role takes it.
      const ChannelAvailability page =
          channel_availability(context_.project.cv, context_.session.texts, shownChannel_);
      f.box->setTitle(qt(page.frameCaption));
      if (auto* reason = f.box->findChild<QLabel*>("lab_prop_verfuegbar"))
        reason->setText(qt(page.unavailableReason));
      f.channels->currentWidget()->setEnabled(page.pickersEnabled);
    }
    const ControlId id("fra_config", f.frame->number);
    if (control_kind(id))
      f.box->setVisible(control_state(context_.project, context_.session, id).visible);
  }
}

void ConfigBinder::refresh_control(const Bound& b) {
  const Project& project = context_.project;
  const PageControl& c = *b.control;
  if (!b.known) return;
  const ControlState state = control_state(project, context_.session, b.id);
  const bool wasRefreshing = refreshing_;
  refreshing_ = true;
  b.widget->setEnabled(state.enabled);
  b.widget->setHidden(!state.visible);
  b.widget->setToolTip(qt(control_tool_tip(project, context_.session.texts, b.id)));
  switch (c.kind) {
    case WidgetKind::NumberField:
    case WidgetKind::RemarkField: {
      auto* field = static_cast<QLineEdit*>(b.widget);
      if (field->text() != qt(state.text)) {
        field->setText(qt(state.text));
        field->setCursorPosition(0);  // a long remark shows its start
      }
      break;
    }
    case WidgetKind::CheckBox:
    case WidgetKind::OptionButton:
      static_cast<QAbstractButton*>(b.widget)->setChecked(control_on(state.value));
      break;
    case WidgetKind::List: {
      auto* list = static_cast<QComboBox*>(b.widget);
      const std::vector<std::string> rows = list_rows(context_.session.texts, project.cv, b.id);
      if (static_cast<int>(rows.size()) != list->count()) fill_list(*list, rows);
      const int row = control_number(state.value);
      const QSignalBlocker quiet(list);
      list->setCurrentIndex(row >= 0 && row < list->count() ? row : -1);
      break;
    }
    case WidgetKind::Slider: {
      auto* slider = static_cast<QSlider*>(b.widget);
      if (state.maximum > state.minimum) slider->setRange(state.minimum, state.maximum);
      slider->setValue(control_number(state.value));
      break;
    }
    case WidgetKind::SliderLabel: {
      auto* label = static_cast<QLabel*>(b.widget);
      label->setText(qt(state.text));
      label->setStyleSheet(state.outsideNormal ? "color: red" : QString());
      break;
    }
    case WidgetKind::FunctionPicker: {
      auto* picker = static_cast<FunctionPickerControl*>(b.widget);
      const int number = control_number(state.value);
      picker->set_funktion_nr(number);
      picker->set_funktion(qt(funktion_2_cmb(project, context_.session.texts, number)));
      break;
    }
    case WidgetKind::OutputPicker: {
      auto* picker = static_cast<FunctionPickerControl*>(b.widget);
      const int type = control_number(state.value);
      picker->set_funktion_nr(type);
      picker->set_funktion(qt(ausgang_2_cmb(context_.session.texts, type)));
      break;
    }
    default:
      break;
  }
  refreshing_ = wasRefreshing;
}

void ConfigBinder::apply_captions() {
  const LanguageTable& texts = context_.session.texts;
  for (const BuiltFrame& f : frames_) {
    PageControl title;
    title.caption = f.frame->caption;
    title.suffix = f.frame->suffix;
    title.caption2 = f.frame->caption2;
    f.box->setTitle(qt(caption_text(texts, title)));
  }
  for (const Bound& b : bound_) {
    const PageControl& c = *b.control;
    const QString caption = qt(caption_text(texts, c));
    if (auto* button = qobject_cast<QAbstractButton*>(b.widget)) {
      button->setText(caption);
    } else if (auto* label = qobject_cast<QLabel*>(b.widget);
               label && c.kind == WidgetKind::Label) {
      label->setText(caption);
    } else if (auto* list = qobject_cast<QComboBox*>(b.widget)) {
      fill_list(*list, list_rows(texts, context_.project.cv, b.id));
    }
  }
  for (LightSwitchGrid* grid : grids_) grid->apply_captions(texts);
  for (const auto& [sentence, field] : inlineFields_) {
    place_in_sentence(*sentence, *field);
    name_control(*field, sentence->text());
  }
  for (const std::vector<CaptionedControl>& frame : captioned_) {
    const std::vector<QString> names = captioned_names(frame);
    for (size_t i = 0; i < frame.size(); ++i) {
      const CaptionedControl& c = frame[i];
      // The caption leads the keyboard to the first control it names (Alt and its marked
      // letter).
      if (!c.heading && c.ordinal <= 1 && !qobject_cast<QAbstractButton*>(c.control))
        c.caption->setBuddy(c.control);
      // A table row's caption leads to the row's first list or field (an output's brightness),
      // the controls a reader links to their caption.
      const bool listOrField =
          qobject_cast<QComboBox*>(c.control) || qobject_cast<QLineEdit*>(c.control);
      if (c.heading && !c.caption->buddy() && listOrField) c.caption->setBuddy(c.control);
      name_control(*c.control, names[i]);
    }
  }
}

void ConfigBinder::place_in_sentence(QCheckBox& sentence, QLineEdit& field) {
  // The caption's run of blanks (or its end) becomes just wide enough for the field.
  const QString text = sentence.text();
  static const QRegularExpression gap(" {3,}");
  const QRegularExpressionMatch found = gap.match(text);
  const QString before = found.hasMatch() ? text.left(found.capturedStart()) : text;
  const QString after = found.hasMatch() ? text.mid(found.capturedEnd()) : QString();
  const QFontMetrics metrics = sentence.fontMetrics();
  const int blank = std::max(1, metrics.horizontalAdvance(' '));
  const int blanks = (field.width() + 2 * blank) / blank + 2;
  sentence.setText(before + QString(blanks, ' ') + after);
  QStyleOptionButton option;
  option.initFrom(&sentence);
  const int contents =
      sentence.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &sentence).x();
  sentence.setMinimumHeight(field.sizeHint().height());
  field.move(contents + metrics.horizontalAdvance(before) + 2 * blank, 0);
  field.raise();
}

void ConfigBinder::show_channel(int channel) {
  shownChannel_ = channel;
  for (const BuiltFrame& f : frames_)
    if (f.channels) f.channels->setCurrentIndex(channel - kFirstPropChannel);
  apply_captions();
  refresh();
}

}  // namespace sonarik
