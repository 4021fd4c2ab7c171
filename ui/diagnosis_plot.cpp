#include "ui/diagnosis_plot.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "core/atomic_file.h"
#include "core/session.h"
#include "ui/qt_text.h"

namespace sonarik {
namespace {

constexpr int kPauseText = 1211;
constexpr int kExportText = 1212;
constexpr int kCsvFilterText = 1213;
constexpr int kNotWrittenText = 1220;
constexpr int kTimeAxisText = 1219;
constexpr int kErrorTitleText = 17;  // the diagnosis window's caption

}  // namespace

DiagnosisPlot::DiagnosisPlot(Session& session, QWidget* parent)
    : QWidget(parent), session_(session) {
  setObjectName("pan_plot");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* side = new QVBoxLayout();
  values_ = new QListWidget(this);
  values_->setObjectName("lst_plot");
  for (int v = 0; v < kPlotValueCount; ++v) {
    auto* item = new QListWidgetItem(values_);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    // The first channel is what owners look at first when a model twitches.
    item->setCheckState(v == 0 ? Qt::Checked : Qt::Unchecked);
  }
  values_->setFixedWidth(210);
  values_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  side->addWidget(values_, 1);
  pause_ = new QPushButton(this);
  pause_->setObjectName("cmd_plot_pause");
  pause_->setCheckable(true);
  side->addWidget(pause_);
  export_ = new QPushButton(this);
  export_->setObjectName("cmd_plot_export");
  side->addWidget(export_);
  layout->addLayout(side);

  chart_ = new QChart();
  // Every pixel of height goes to the plot and its axes: with the legend below and the usual
  // margins a laptop screen leaves the time axis too little room, and its labels read "…".
  chart_->legend()->setAlignment(Qt::AlignRight);
  chart_->setMargins(QMargins(4, 4, 4, 4));
  chart_->layout()->setContentsMargins(0, 0, 0, 0);
  time_ = new QValueAxis(chart_);
  amount_ = new QValueAxis(chart_);
  // Whole seconds and plain numbers, short enough to stand under every tick.
  time_->setLabelFormat("%.0f");
  time_->setTickCount(7);
  amount_->setLabelFormat("%g");
  chart_->addAxis(time_, Qt::AlignBottom);
  chart_->addAxis(amount_, Qt::AlignLeft);
  for (int v = 0; v < kPlotValueCount; ++v) {
    series_[v] = new QLineSeries(chart_);
    chart_->addSeries(series_[v]);
    series_[v]->attachAxis(time_);
    series_[v]->attachAxis(amount_);
    series_[v]->setVisible(v == 0);
  }
  auto* view = new QChartView(chart_, this);
  view->setObjectName("cht_plot");
  view->setRenderHint(QPainter::Antialiasing);
  view->setMinimumSize(420, 220);
  layout->addWidget(view, 1);

  connect(values_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    const int v = values_->row(item);
    series_[v]->setVisible(item->checkState() == Qt::Checked);
    // A hidden series keeps its legend entry out of the way.
    for (auto* marker : chart_->legend()->markers(series_[v]))
      marker->setVisible(series_[v]->isVisible());
    redraw();
  });
  connect(pause_, &QPushButton::toggled, this, [this] { redraw(); });
  connect(export_, &QPushButton::clicked, this, [this] { export_csv(); });
  for (int v = 1; v < kPlotValueCount; ++v)
    for (auto* marker : chart_->legend()->markers(series_[v])) marker->setVisible(false);
}

QString DiagnosisPlot::caption(int value) const {
  const int text = plot_value_text(value);
  return text > 0 ? qt(session_.text(text)) : QString("Prop #%1").arg(value + 1);
}

void DiagnosisPlot::apply_captions(const LanguageTable&) {
  for (int v = 0; v < kPlotValueCount; ++v) {
    values_->item(v)->setText(caption(v));
    series_[v]->setName(caption(v));
  }
  pause_->setText(qt(session_.text(kPauseText)));
  export_->setText(qt(session_.text(kExportText)));
  time_->setTitleText(qt(session_.text(kTimeAxisText)));
}

bool DiagnosisPlot::paused() const {
  return pause_->isChecked();
}

std::vector<int> DiagnosisPlot::chosen() const {
  std::vector<int> values;
  for (int v = 0; v < kPlotValueCount; ++v)
    if (values_->item(v)->checkState() == Qt::Checked) values.push_back(v);
  return values;
}

void DiagnosisPlot::choose(int value, bool shown) {
  if (value >= 0 && value < kPlotValueCount)
    values_->item(value)->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
}

void DiagnosisPlot::add(double seconds, const DiagnosisMeasures& measures) {
  if (paused()) return;
  history_.add(seconds, measures);
  redraw();
}

void DiagnosisPlot::clear() {
  history_.clear();
  redraw();
}

void DiagnosisPlot::redraw() {
  const auto& samples = history_.samples();
  const double end = samples.empty() ? DiagnosisHistory::kSpanSeconds : samples.back().seconds;
  time_->setRange(std::max(0.0, end - DiagnosisHistory::kSpanSeconds),
                  std::max(end, DiagnosisHistory::kSpanSeconds));
  double low = 0;
  double high = 1;
  bool first = true;
  for (int v : chosen()) {
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(samples.size()));
    for (const PlotSample& s : samples) {
      points.append(QPointF(s.seconds, s.values[v]));
      low = first ? s.values[v] : std::min(low, s.values[v]);
      high = first ? s.values[v] : std::max(high, s.values[v]);
      first = false;
    }
    series_[v]->replace(points);
  }
  // A flat line still gets some room above and below it.
  const double margin = std::max((high - low) * 0.05, 0.5);
  amount_->setRange(std::floor(low - margin), std::ceil(high + margin));
  amount_->applyNiceNumbers();
}

bool DiagnosisPlot::export_csv() {
  const std::vector<int> values = chosen();
  std::vector<std::string> captions;
  for (int v : values) captions.push_back(std_text(caption(v)));
  const std::string csv = history_.csv(values, captions);
  const auto path =
      session_.host.choose_save_file({"", "csv", session_.text(kCsvFilterText), "diagnose.csv"});
  if (!path) return false;
  if (write_file_atomically(*path, csv)) {
    session_.host.message(MessageIcon::Critical, session_.text(kErrorTitleText),
                          session_.text(kNotWrittenText) + "\n\n" + *path);
    return false;
  }
  return true;
}

}  // namespace sonarik
