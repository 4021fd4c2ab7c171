#include "platform/printout_renderer.h"

#include <QBuffer>
#include <QDate>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QStringList>
#include <algorithm>

#include "core/atomic_file.h"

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

// Splits `text` at blanks into pieces no wider than `width` (device units); a single word wider
// than that stays whole.
QStringList wrap(const QString& text, const QFontMetricsF& metrics, double width) {
  QStringList rows;
  QString row;
  for (const QString& word : text.split(QLatin1Char(' '))) {
    const QString candidate = row.isEmpty() ? word : row + QLatin1Char(' ') + word;
    if (!row.isEmpty() && metrics.horizontalAdvance(candidate) > width) {
      rows << row;
      row = word;
    } else {
      row = candidate;
    }
  }
  rows << row;
  return rows;
}

// Positions count from the page's edge: the caller has set the full page as the paint area.
bool render_on_page(QPagedPaintDevice& printer, int dotsPerInch,
                    const std::vector<PrintLine>& lines) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const double dotsPerMm = dotsPerInch / 25.4;
  const QRectF page = printer.pageLayout().fullRect(QPageLayout::Millimeter);
  const QFontMetricsF metrics(QFont(kFontFamily, kFontPoints), &printer);
  const double lineMm = metrics.lineSpacing() / dotsPerMm;
  const double ascentMm = metrics.ascent() / dotsPerMm;

  const double bottomMm = page.height() - kBottomMarginMm;
  double y = kPrintTopMm;
  for (const PrintLine& line : lines) {
    // The last piece of a line (a note, a remark, a long name) wraps at the right margin
    // instead of running off the paper; its further rows keep its column.
    std::vector<QStringList> parts;
    int rows = 1;
    for (size_t i = 0; i < line.pieces.size(); ++i) {
      const PrintPiece& piece = line.pieces[i];
      const QString text = QString::fromStdString(piece.text);
      const double width = (page.width() - kPrintLeftMm - piece.xMm) * dotsPerMm;
      parts.push_back(i + 1 == line.pieces.size()
                          ? wrap(text, QFontMetricsF(print_font(piece), &printer), width)
                          : QStringList{text});
      rows = std::max(rows, static_cast<int>(parts.back().size()));
    }
    if (y + rows * lineMm > bottomMm && y > kPrintTopMm) {
      printer.newPage();
      y = kPrintTopMm;
    }
    for (size_t i = 0; i < line.pieces.size(); ++i) {
      painter.setFont(print_font(line.pieces[i]));
      for (int r = 0; r < parts[i].size(); ++r)
        painter.drawText(
            QPointF(line.pieces[i].xMm * dotsPerMm, (y + r * lineMm + ascentMm) * dotsPerMm),
            parts[i][r]);
    }
    y += rows * lineMm;
  }
  return painter.end();
}

}  // namespace

bool render_printout(QPrinter& printer, const std::vector<PrintLine>& lines) {
  // The page's full area, so positions count from its edge rather than from the margins.
  printer.setFullPage(true);
  return render_on_page(printer, printer.resolution(), lines);
}

std::string print_date_text() {
  return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}

std::error_code print_to_pdf(const std::vector<PrintLine>& lines, const std::string& path) {
  // Rendered into memory and then written whole, so a full disk or a kill never leaves a broken
  // or emptied PDF in place of the old one.
  QByteArray pdf;
  {
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF());
    writer.setTitle(QFileInfo(QString::fromStdString(path)).completeBaseName());
    if (!render_on_page(writer, writer.resolution(), lines) || pdf.isEmpty())
      return std::make_error_code(std::errc::io_error);
  }
  return write_file_atomically(path, std::string_view(pdf.constData(), pdf.size()));
}

}  // namespace sonarik
