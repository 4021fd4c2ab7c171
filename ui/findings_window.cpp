#include "ui/findings_window.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "ui/qt_text.h"

namespace sonarik {
namespace {

constexpr int kTitle = 1539;
constexpr int kNothingFound = 1510;

}  // namespace

FindingsWindow::FindingsWindow(QWidget* parent, Jump jump)
    : QDialog(parent), list_(new QListWidget(this)), jump_(std::move(jump)) {
  setObjectName("frm_findings");
  list_->setObjectName("lst_findings");
  // Messages name files and settings at length: they wrap instead of running off the side.
  list_->setWordWrap(true);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setResizeMode(QListView::Adjust);
  list_->setAlternatingRowColors(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  resize(760, 320);
  connect(list_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    const int row = list_->row(item);
    if (row >= 0 && row < static_cast<int>(findings_.size())) jump_(findings_[row]);
  });
}

void FindingsWindow::show_findings(const std::vector<Finding>& findings, const Session& session) {
  findings_ = findings;
  setWindowTitle(qt(session.text(kTitle)));
  list_->clear();
  for (const Finding& f : findings) {
    const std::string place = finding_place(f, session);
    list_->addItem(qt(severity_word(f.severity, session) + ": " +
                      (place.empty() ? "" : place + ": ") + f.message));
  }
  if (findings.empty()) list_->addItem(qt(session.text(kNothingFound)));
  // The findings take the keyboard: a user who wrote the card reads them and closes them with
  // Escape without reaching for the mouse.
  show();
  raise();
  activateWindow();
}

}  // namespace sonarik
