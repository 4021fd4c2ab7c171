#include "ui/option_chooser.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

namespace sonarik {
namespace {

constexpr int kSpacing = 6;

}  // namespace

OptionChooser::OptionChooser(const char* optionName, const char* frameName, QWidget* parent)
    : QDialog(parent), optionName_(optionName), frameName_(frameName) {
  setModal(true);
  // The selected option stands out in light green; the others keep the window's colour.
  setStyleSheet(
      "QRadioButton { padding: 1px 3px; border-radius: 3px; }"
      "QRadioButton:checked { background: rgb(170, 255, 170); color: black; }");
  auto* layout = new QVBoxLayout(this);
  scroll_ = new QScrollArea(this);
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget(scroll_);
  frames_ = new QGridLayout(content);
  frames_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  frames_->setContentsMargins(0, 0, 0, 0);  // the window's own margins frame the options
  frames_->setHorizontalSpacing(kSpacing);
  frames_->setVerticalSpacing(kSpacing);
  scroll_->setWidget(content);
  layout->addWidget(scroll_, 1);
  auto* box = buttonBox_ = new QDialogButtonBox(this);
  ok_ = box->addButton("OK", QDialogButtonBox::AcceptRole);
  ok_->setObjectName("cmd_ok");
  ok_->setDefault(true);
  cancel_ = box->addButton(QString(), QDialogButtonBox::RejectRole);
  cancel_->setObjectName("cmd_abbrechen");
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(box);
  buttons_ = new QButtonGroup(this);
  buttons_->setExclusive(true);
  connect(buttons_, &QButtonGroup::buttonClicked, this, &OptionChooser::option_clicked);
}

QGroupBox* OptionChooser::add_group(int frame, const std::vector<int>& numbers, int columns,
                                    int row, int column, int rowSpan, int columnSpan) {
  auto* box = new QGroupBox(frames_->parentWidget());
  box->setObjectName(QString("%1(%2)").arg(frameName_).arg(frame));
  auto* grid = new QGridLayout(box);
  grid->setVerticalSpacing(0);
  grid->setHorizontalSpacing(6);
  grid->setContentsMargins(4, 4, 4, 4);
  const int perColumn = (static_cast<int>(numbers.size()) + columns - 1) / std::max(columns, 1);
  for (size_t i = 0; i < numbers.size(); ++i) {
    auto* option = new QRadioButton(box);
    option->setObjectName(QString("%1(%2)").arg(optionName_).arg(numbers[i]));
    option->installEventFilter(this);
    buttons_->addButton(option, numbers[i]);
    options_[numbers[i]] = option;
    grid->addWidget(option, static_cast<int>(i) % perColumn, static_cast<int>(i) / perColumn);
  }
  grid->setRowStretch(perColumn, 1);
  frames_->addWidget(box, row, column, rowSpan, columnSpan);
  groups_[frame] = box;
  addedOrder_.push_back(box);
  return box;
}

QGroupBox* OptionChooser::group(int frame) const {
  const auto found = groups_.find(frame);
  return found == groups_.end() ? nullptr : found->second;
}

QRadioButton* OptionChooser::option(int number) const {
  const auto found = options_.find(number);
  return found == options_.end() ? nullptr : found->second;
}

void OptionChooser::set_option_caption(int number, const QString& caption, const QString& toolTip) {
  if (QRadioButton* o = option(number)) {
    o->setText(caption);
    o->setToolTip(toolTip);
  }
}

void OptionChooser::set_enabled_options(const std::function<bool(int)>& enabled) {
  for (const auto& [number, option] : options_) option->setEnabled(enabled(number));
}

void OptionChooser::set_button_captions(const QString& ok, const QString& cancel) {
  ok_->setText(ok);
  cancel_->setText(cancel);
}

void OptionChooser::select(int number) {
  remembered_ = number;
  if (QRadioButton* o = option(number)) o->setChecked(true);
  ok_->setFocus();
}

void OptionChooser::option_clicked(QAbstractButton* button) {
  select(buttons_->id(button));
}

void OptionChooser::fit_to_content() {
  QWidget* content = frames_->parentWidget();
  // What the window holds besides the options: its margins and the row of buttons.
  const QMargins edge = layout()->contentsMargins();
  const QSize chrome(edge.left() + edge.right(), edge.top() + edge.bottom() + layout()->spacing() +
                                                     buttonBox_->sizeHint().height());
  const QMargins inner = frames_->contentsMargins();
  const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
  // Room for the window's frame and title bar stays free.
  const QSize room =
      screen ? screen->availableGeometry().size() - QSize(4, 60) : content->sizeHint() + chrome;
  const int scrollBar = scroll_->verticalScrollBar()->sizeHint().width();
  if (!columns_.empty() || content->sizeHint().width() + chrome.width() > room.width()) {
    const int width = room.width() - chrome.width() - inner.left() - inner.right();
    set_in_columns(width);
    // Too high for the screen: the scroll bar that appears takes its width from the columns.
    if (content->sizeHint().height() + chrome.height() > room.height())
      set_in_columns(width - scrollBar);
  }
  QSize wanted = content->sizeHint() + chrome;
  if (wanted.height() > room.height()) wanted.rwidth() += scrollBar;
  resize(wanted.boundedTo(room));
}

// The tallest groups are placed first, each into the column that is lowest so far, which keeps
// the columns about equally high; the most columns whose widths add up to no more than `width`
// win. Columns and the groups in them keep the order in which the groups were added.
void OptionChooser::set_in_columns(int width) {
  for (QGroupBox* box : addedOrder_) frames_->removeWidget(box);
  for (QWidget* column : columns_) {
    for (QGroupBox* box : addedOrder_)
      if (box->parentWidget() == column) box->setParent(frames_->parentWidget());
    delete column;
  }
  columns_.clear();

  std::vector<size_t> tallestFirst(addedOrder_.size());
  std::iota(tallestFirst.begin(), tallestFirst.end(), 0);
  std::stable_sort(tallestFirst.begin(), tallestFirst.end(), [this](size_t a, size_t b) {
    return addedOrder_[a]->sizeHint().height() > addedOrder_[b]->sizeHint().height();
  });
  std::vector<std::vector<size_t>> best;
  for (size_t count = addedOrder_.size(); count >= 1; --count) {
    std::vector<std::vector<size_t>> columns(count);
    std::vector<int> heights(count, 0), widths(count, 0);
    for (size_t g : tallestFirst) {
      const QSize size = addedOrder_[g]->sizeHint();
      const size_t c =
          static_cast<size_t>(std::min_element(heights.begin(), heights.end()) - heights.begin());
      columns[c].push_back(g);
      heights[c] += size.height() + kSpacing;
      widths[c] = std::max(widths[c], size.width());
    }
    const int total =
        std::accumulate(widths.begin(), widths.end(), 0) + kSpacing * (static_cast<int>(count) - 1);
    best = std::move(columns);
    if (total <= width) break;
  }
  for (std::vector<size_t>& column : best) std::sort(column.begin(), column.end());
  std::sort(best.begin(), best.end());
  for (size_t c = 0; c < best.size(); ++c) {
    auto* column = new QWidget(frames_->parentWidget());
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(kSpacing);
    for (size_t g : best[c]) {
      QGroupBox* box = addedOrder_[g];
      stack->addWidget(box);
      box->show();  // a widget that changed its parent stays hidden until shown
    }
    stack->addStretch(1);
    frames_->addWidget(column, 0, static_cast<int>(c));
    column->show();
    columns_.push_back(column);
  }
}

void OptionChooser::preset(int current) {
  if (option(current) == nullptr) {
    buttons_->setExclusive(false);
    for (QAbstractButton* b : buttons_->buttons()) b->setChecked(false);
    buttons_->setExclusive(true);
  }
  select(current);
}

int OptionChooser::run(int current) {
  fit_to_content();
  if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
  return exec() == QDialog::Accepted ? remembered_ : current;
}

// A double click on an option takes it at once.
bool OptionChooser::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    auto* option = static_cast<QRadioButton*>(watched);
    if (option->isEnabled()) {
      select(buttons_->id(option));
      accept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace sonarik
