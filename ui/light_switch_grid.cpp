#include "ui/light_switch_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

#include "core/language_table.h"
#include "core/project.h"
#include "image/config_edit.h"
#include "image/config_page_rules.h"
#include "ui/qt_text.h"

namespace sonarik {
namespace {

constexpr int kHighestPosition = 6;
constexpr int kOnText = 539;
constexpr int kOffText = 540;

// The light names are long; standing upright they keep the grid narrow.
class UprightHeader : public QHeaderView {
 public:
  explicit UprightHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int section) const override {
    painter->save();
    painter->setClipRect(rect);
    painter->fillRect(rect, palette().button());
    painter->setPen(palette().mid().color());
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->setPen(palette().buttonText().color());
    const QString text = model()->headerData(section, orientation()).toString();
    if (section == 0) {
      painter->drawText(rect.adjusted(4, 0, -4, -4), Qt::AlignLeft | Qt::AlignBottom, text);
    } else {
      painter->translate(rect.center().x() + fontMetrics().ascent() / 2, rect.bottom() - 4);
      painter->rotate(-90);
      painter->drawText(0, 0, text);
    }
    painter->restore();
  }
  QSize sizeHint() const override {
    int longest = 0;
    for (int s = 1; s < count(); ++s)
      longest = std::max(longest, fontMetrics().horizontalAdvance(
                                      model()->headerData(s, orientation()).toString()));
    return {QHeaderView::sizeHint().width(), longest + 12};
  }
};

}  // namespace

LightSwitchGrid::LightSwitchGrid(QWidget* parent) : QTableWidget(kRows, kLights + 1, parent) {
  setObjectName("tab_ls");
  setHorizontalHeader(new UprightHeader(this));
  verticalHeader()->hide();
  setEditTriggers(NoEditTriggers);
  // The current cell is the keyboard's place in the grid, shown as the one selected cell; Tab
  // leaves the grid rather than walking its 143 cells.
  setSelectionMode(SingleSelection);
  setSelectionBehavior(SelectItems);
  setTabKeyNavigation(false);
  setFocusPolicy(Qt::StrongFocus);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  const int cell = fontMetrics().height() + 6;
  for (int c = 1; c <= kLights; ++c) setColumnWidth(c, cell);
  for (int r = 0; r < kRows; ++r) {
    setRowHeight(r, cell);
    for (int c = 0; c <= kLights; ++c) {
      auto* item = new QTableWidgetItem();
      item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
      setItem(r, c, item);
    }
  }
  connect(this, &QTableWidget::cellClicked, this, [this](int row, int column) {
    if (column > 0 && onToggle) onToggle(row, column - 1);
  });
}

void LightSwitchGrid::apply_captions(const LanguageTable& texts) {
  static constexpr int kHeadings[kLights] = {202, 411, 412, 413, 414, 415, 60,
                                             61,  555, 611, 612, 613, 614};
  QStringList headings = {QString()};
  for (int k = 0; k < kLights; ++k) {
    QString heading = qt(texts.text(kHeadings[k]));
    // Text 615 brings its own leading blank (" (steady)").
    if (k >= 6 && k <= 8) heading += qt(texts.text(615));
    headings << heading;
  }
  setHorizontalHeaderLabels(headings);
  for (int r = 0; r < kRows; ++r)
    item(r, 0)->setText(QString("%1: %2").arg(kHighestPosition - r).arg(qt(texts.text(616))));
  resizeColumnToContents(0);
  horizontalHeader()->updateGeometry();
  onText_ = qt(texts.text(kOnText));
  offText_ = qt(texts.text(kOffText));
  name_cells();
}

void LightSwitchGrid::name_cells() {
  for (int r = 0; r < kRows; ++r)
    for (int c = 1; c <= kLights; ++c) {
      QTableWidgetItem* cell = item(r, c);
      const QString heading = model()->headerData(c, Qt::Horizontal).toString();
      cell->setData(Qt::AccessibleTextRole, QString("%1, %2, %3")
                                                .arg(heading, item(r, 0)->text(),
                                                     cell->text().isEmpty() ? offText_ : onText_));
    }
}

void LightSwitchGrid::keyPressEvent(QKeyEvent* event) {
  const QModelIndex at = currentIndex();
  const bool toggles = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                       event->key() == Qt::Key_Enter;
  if (toggles && event->modifiers() == Qt::NoModifier && at.isValid()) {
    if (at.column() > 0 && onToggle) onToggle(at.row(), at.column() - 1);
    event->accept();
    return;
  }
  QTableWidget::keyPressEvent(event);
}

void LightSwitchGrid::focusInEvent(QFocusEvent* event) {
  // The keyboard arrives on the first light of the highest position the switch has.
  if (!currentIndex().isValid() || isRowHidden(currentRow()))
    for (int r = 0; r < kRows; ++r)
      if (!isRowHidden(r)) {
        setCurrentCell(r, 1);
        break;
      }
  QTableWidget::focusInEvent(event);
}

void LightSwitchGrid::show_project(const Project& project, const Session& session) {
  for (int r = 0; r < kRows; ++r) {
    // Rows above the highest and below the lowest chosen position do not exist on the switch.
    setRowHidden(r, !light_switch_row_shown(project.cv, r));
    for (int k = 0; k < kLights; ++k) {
      const ControlState cell =
          control_state(project, session, ControlId("tab_ls", r * (kLights + 1) + k + 1));
      const bool* marked = std::get_if<bool>(&cell.value);
      item(r, k + 1)->setText(marked && *marked ? QString::fromUtf8("\u2714") : QString());
    }
  }
  name_cells();
  int height = horizontalHeader()->sizeHint().height() + 2 * frameWidth();
  for (int r = 0; r < kRows; ++r)
    if (!isRowHidden(r)) height += rowHeight(r);
  setFixedHeight(height);
  int width = 2 * frameWidth();
  for (int c = 0; c <= kLights; ++c) width += columnWidth(c);
  setFixedWidth(width);
}

}  // namespace sonarik
