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
#include <QVBoxLayout>

namespace sonarik {

OptionChooser::OptionChooser(const char* optionName, const char* frameName, QWidget* parent)
    : QDialog(parent), optionName_(optionName), frameName_(frameName) {
  setModal(true);
  // The selected option stands out in light green; the others keep the window's colour.
  setStyleSheet(
      "QRadioButton { padding: 1px 3px; border-radius: 3px; }"
      "QRadioButton:checked { background: rgb(170, 255, 170); color: black; }");
  auto* layout = new QVBoxLayout(this);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget(scroll);
  frames_ = new QGridLayout(content);
  frames_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  frames_->setHorizontalSpacing(8);
  frames_->setVerticalSpacing(6);
  scroll->setWidget(content);
  layout->addWidget(scroll, 1);
  auto* box = new QDialogButtonBox(this);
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
  grid->setContentsMargins(6, 4, 6, 4);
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
  const QSize wanted = content->sizeHint() + QSize(40, 80);
  const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
  const QSize room = screen ? screen->availableGeometry().size() - QSize(20, 60) : wanted;
  resize(wanted.boundedTo(room));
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
