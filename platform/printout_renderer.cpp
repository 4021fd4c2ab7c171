#include "platform/printout_renderer.h"

#include <QDate>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace sonarik {
namespace {

// Arial where it is installed; fontconfig maps the name to a metric-compatible free font
// elsewhere, so the columns line up as on the original printouts.
constexpr const char* kFontFamily = "Arial";
constexpr int kFontPoints = 10;
constexpr double kBottomMarginMm = 15;

QFont print_font(const PrintPiece& piece) {
  QFont font(kFontFamily, kFontPoints);
  font.setStyleHint(QFont::SansSerif);
  font.setBold(piece.bold);
  font.setUnderline(piece.underline);
  return font;
}

}  // namespace

bool render_printout(QPrinter& printer, const std::vector<PrintLine>& lines) {
  // The page's full area, so positions count from its edge rather than from the margins.
  printer.setFullPage(true);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const double dotsPerMm = printer.resolution() / 25.4;
  const double pageHeightMm = printer.pageLayout().fullRect(QPageLayout::Millimeter).height();
  const QFontMetricsF metrics(QFont(kFontFamily, kFontPoints), &printer);
  const double lineMm = metrics.lineSpacing() / dotsPerMm;
  const double ascentMm = metrics.ascent() / dotsPerMm;

  double y = kPrintTopMm;
  for (const PrintLine& line : lines) {
    if (y + lineMm > pageHeightMm - kBottomMarginMm) {
      printer.newPage();
      y = kPrintTopMm;
    }
    for (const PrintPiece& piece : line.pieces) {
      painter.setFont(print_font(piece));
      painter.drawText(QPointF(piece.xMm * dotsPerMm, (y + ascentMm) * dotsPerMm),
                       QString::fromStdString(piece.text));
    }
    y += lineMm;
  }
  return painter.end();
}

std::string print_date_text() {
  return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}

bool print_to_pdf(const std::vector<PrintLine>& lines, const std::string& path) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path));
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setDocName(QFileInfo(QString::fromStdString(path)).completeBaseName());
  return render_printout(printer, lines) && QFileInfo(QString::fromStdString(path)).size() > 0;
}

}  // namespace sonarik
