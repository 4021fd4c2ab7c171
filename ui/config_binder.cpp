#include "ui/config_binder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>

#include "core/config_list_rows.h"
#include "core/cv_catalogue.h"
#include "core/project_commands.h"
#include "image/function_catalogue.h"
#include "image/output_types.h"
#include "image/picker_settings.h"
#include "ui/config_model_adapter.h"
#include "ui/function_chooser_dialog.h"
#include "ui/function_picker.h"
#include "ui/light_switch_grid.h"
#include "ui/main_context.h"
#include "ui/output_chooser_dialog.h"
#include "ui/qt_text.h"

namespace sonarik {
namespace {

constexpr int kFirstChannel = 2;
constexpr int kChannelPages = 15;  // Prop #2 .. #16

// A control alone on its line spans the frame's width instead of squeezing one grid column.
bool spans_line(const PageControl& c) {
  switch (c.kind) {
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
    case ControlKind::ResetButton:
    case ControlKind::LightSwitchGrid:
      return true;
    case ControlKind::Label:
      return c.column < 0;
    default:
      return false;
  }
}

bool has_channel_rows(ListRows rows) {
  return rows == ListRows::Channels || rows == ListRows::ServoSources;
}

void fill_list(QComboBox& list, const LanguageTable& texts, ListRows rows, int channels) {
  const int selected = list.currentIndex();
  const QSignalBlocker quiet(&list);
  list.clear();
  for (const std::string& row : list_rows(texts, rows, channels)) list.addItem(qt(row));
  list.setCurrentIndex(selected < list.count() ? selected : -1);
}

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
  QStackedWidget* channels = nullptr;
  std::vector<GridCursor> channelGrids;
  const bool perChannel = std::any_of(frame.controls.begin(), frame.controls.end(),
                                      [](const PageControl& c) { return c.channel > 0; });
  if (perChannel) {
    channels = new QStackedWidget(box);
    for (int p = 0; p < kChannelPages; ++p) {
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
  main.grid->setVerticalSpacing(3);
  outer->addLayout(main.grid);
  for (const PageControl& c : frame.controls) {
    GridCursor& cursor =
        c.channel > 0 ? channelGrids[static_cast<size_t>(c.channel - kFirstChannel)] : main;
    QWidget* owner = c.channel > 0 ? channels->widget(c.channel - kFirstChannel) : box;
    QWidget* widget = make_control(c, owner);
    cursor.place(c, widget);
  }
  for (GridCursor& cursor : channelGrids) cursor.lay_out();
  main.lay_out();
  frames_.push_back({&frame, box, channels});
  if (channels) channels->setCurrentIndex(shownChannel_ - kFirstChannel);
  return box;
}

QWidget* ConfigBinder::make_control(const PageControl& c, QWidget* parent) {
  QWidget* widget = nullptr;
  switch (c.kind) {
    case ControlKind::NumberField: {
      auto* field = new QLineEdit(parent);
      field->setFixedWidth(field->fontMetrics().horizontalAdvance("00000") + 14);
      connect(field, &QLineEdit::editingFinished, this,
              [this, &c, field] { edited(c, std_text(field->text())); });
      widget = field;
      break;
    }
    case ControlKind::CheckBox: {
      auto* box = new QCheckBox(parent);
      connect(box, &QCheckBox::clicked, this, [this, &c](bool on) { edited(c, on ? "1" : "0"); });
      widget = box;
      break;
    }
    case ControlKind::OptionButton: {
      auto* option = new QRadioButton(parent);
      // Which option of a group is selected is the project's answer, not Qt's grouping.
      option->setAutoExclusive(false);
      connect(option, &QRadioButton::clicked, this, [this, &c] { edited(c, "1"); });
      widget = option;
      break;
    }
    case ControlKind::List: {
      auto* list = new QComboBox(parent);
      list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
      connect(list, &QComboBox::activated, this,
              [this, &c](int row) { edited(c, std::to_string(row)); });
      widget = list;
      break;
    }
    case ControlKind::Slider: {
      auto* slider = new QSlider(Qt::Horizontal, parent);
      slider->setMinimumWidth(180);
      connect(slider, &QSlider::valueChanged, this, [this, &c](int value) {
        if (!refreshing_) edited(c, std::to_string(value));
      });
      widget = slider;
      break;
    }
    case ControlKind::SliderLabel: {
      auto* label = new QLabel(parent);
      label->setMinimumWidth(label->fontMetrics().horizontalAdvance("0,000 ms") + 6);
      widget = label;
      break;
    }
    case ControlKind::FunctionPicker:
    case ControlKind::OutputPicker: {
      const bool output = c.kind == ControlKind::OutputPicker;
      auto* picker = new FunctionPickerControl(
          output ? FunctionPickerControl::Kind::OutputType : FunctionPickerControl::Kind::Function,
          c.index, parent);
      // One width for every picker, so a long name does not make its neighbours jump.
      picker->setFixedWidth(picker->fontMetrics().averageCharWidth() * (output ? 24 : 28));
      connect(picker, &FunctionPickerControl::clicked, this, [this, picker, output] {
        if (output)
          choose_main_output_type(context_, *picker);
        else
          choose_main_function(context_, *picker);
        refresh();
      });
      widget = picker;
      break;
    }
    case ControlKind::Label:
      widget = new QLabel(parent);
      break;
    case ControlKind::ResetButton: {
      auto* button = new QPushButton(parent);
      connect(button, &QPushButton::clicked, this, [this, &c] { reset_clicked(c.index); });
      widget = button;
      break;
    }
    case ControlKind::LightSwitchGrid: {
      auto* grid = new LightSwitchGrid(parent);
      grid->onToggle = [this](int row, int light) { toggle_light(row, light); };
      grids_.push_back(grid);
      widget = grid;
      break;
    }
  }
  widget->setObjectName(qt(object_name(c)));
  bind(c, widget);
  return widget;
}

void ConfigBinder::bind(const PageControl& control, QWidget* widget) {
  bound_.push_back({&control, widget});
}

void ConfigBinder::edited(const PageControl& control, const std::string& value) {
  if (refreshing_) return;
  if (!context_.notifier.locked()) edit_control(context_.project, context_.session, control, value);
  refresh();
}

void ConfigBinder::reset_clicked(int group) {
  if (context_.notifier.locked()) return;
  const int shown = group == 0 || group == 6 ? shownChannel_ - kFirstChannel : 0;
  if (command_reset_group(context_.project, context_.session, group, shown)) {
    if (group == 17)
      for (int n = 0; n < kOutputCount; ++n)
        apply_output_type(context_.project, context_.session.texts, n);
  }
  refresh();
}

void ConfigBinder::toggle_light(int row, int light) {
  if (context_.notifier.locked()) return;
  PageControl mask;
  mask.kind = ControlKind::List;
  mask.cv = light_switch_row_cv(row);
  const int value = context_.project.cv.integer(mask.cv) ^ (1 << light);
  edited(mask, std::to_string(value));
}

void ConfigBinder::refresh_lists() {
  const int channels = offered_channels(context_.project);
  if (channels == listedChannels_) return;
  listedChannels_ = channels;
  for (const Bound& b : bound_)
    if (b.control->kind == ControlKind::List && has_channel_rows(b.control->rows))
      fill_list(*static_cast<QComboBox*>(b.widget), context_.session.texts, b.control->rows,
                channels);
}

void ConfigBinder::refresh() {
  refreshing_ = true;
  refresh_lists();
  for (const Bound& b : bound_) refresh_control(b);
  for (LightSwitchGrid* grid : grids_) grid->show_settings(context_.project.cv);
  refreshing_ = false;
  if (onRefreshed) onRefreshed();
}

void ConfigBinder::refresh_control(const Bound& b) {
  const Project& project = context_.project;
  const PageControl& c = *b.control;
  const ShownState state = shown_state(project, c);
  b.widget->setEnabled(state.enabled);
  if (!state.visible) b.widget->hide();
  switch (c.kind) {
    case ControlKind::NumberField:
      static_cast<QLineEdit*>(b.widget)->setText(qt(state.text));
      break;
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
      static_cast<QAbstractButton*>(b.widget)->setChecked(state.value != 0);
      break;
    case ControlKind::List: {
      auto* list = static_cast<QComboBox*>(b.widget);
      const QSignalBlocker quiet(list);
      list->setCurrentIndex(state.value >= 0 && state.value < list->count() ? state.value : -1);
      break;
    }
    case ControlKind::Slider: {
      auto* slider = static_cast<QSlider*>(b.widget);
      slider->setRange(state.low, state.high);
      slider->setValue(state.value);
      break;
    }
    case ControlKind::SliderLabel: {
      auto* label = static_cast<QLabel*>(b.widget);
      label->setText(qt(state.text));
      label->setStyleSheet(state.warn ? "color: red" : QString());
      break;
    }
    case ControlKind::FunctionPicker: {
      auto* picker = static_cast<FunctionPickerControl*>(b.widget);
      const int number = picker_function(project.cv, c.index);
      picker->set_funktion_nr(number);
      picker->set_funktion(qt(funktion_2_cmb(project, context_.session.texts, number)));
      std::string tip = funktion_tooltip(project, number);
      const std::string setting = setting_tip(c);
      picker->setToolTip(qt(tip.empty() ? setting : tip + "\n" + setting));
      break;
    }
    case ControlKind::OutputPicker: {
      auto* picker = static_cast<FunctionPickerControl*>(b.widget);
      const int type = output_type_of(project, c.index);
      picker->set_funktion_nr(type);
      picker->set_funktion(qt(ausgang_2_cmb(context_.session.texts, type)));
      break;
    }
    default:
      break;
  }
}

void ConfigBinder::apply_captions() {
  const LanguageTable& texts = context_.session.texts;
  for (const BuiltFrame& f : frames_) {
    PageControl title;
    title.caption = f.frame->caption;
    title.suffix = f.frame->suffix;
    title.caption2 = f.frame->caption2;
    QString caption = qt(caption_text(texts, title));
    if (f.frame->number == 17) caption += QString::number(shownChannel_);
    f.box->setTitle(caption);
  }
  listedChannels_ = 0;
  for (const Bound& b : bound_) {
    const PageControl& c = *b.control;
    const QString caption = qt(caption_text(texts, c));
    if (auto* button = qobject_cast<QAbstractButton*>(b.widget))
      button->setText(caption);
    else if (auto* label = qobject_cast<QLabel*>(b.widget); label && c.kind == ControlKind::Label)
      label->setText(caption);
    else if (auto* list = qobject_cast<QComboBox*>(b.widget))
      fill_list(*list, texts, c.rows, offered_channels(context_.project));
    if (c.kind != ControlKind::FunctionPicker) b.widget->setToolTip(qt(setting_tip(c)));
  }
  for (LightSwitchGrid* grid : grids_) grid->apply_captions(texts);
}

void ConfigBinder::show_channel(int channel) {
  shownChannel_ = channel;
  for (const BuiltFrame& f : frames_)
    if (f.channels) f.channels->setCurrentIndex(channel - kFirstChannel);
  apply_captions();
  refresh();
}

}  // namespace sonarik
