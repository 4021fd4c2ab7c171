// The printout's pages before they go out: printed through the system's printer set-up dialog
// or saved as a PDF file. Both draw the same lines the preview shows.
#pragma once

#include <QDialog>
#include <QPrinter>
#include <vector>

#include "image/assignment_printout.h"

class QPrintPreviewWidget;

namespace sonarik {

struct Session;

class PrintPreviewDialog : public QDialog {
 public:
  PrintPreviewDialog(Session& session, std::vector<PrintLine> lines, std::string pdfName,
                     std::string pdfFolder, QWidget* parent = nullptr);

  int page_count() const;
  // The printer set-up dialog; Cancel prints nothing.
  void print();
  void save_pdf();

 private:
  Session& session_;
  std::vector<PrintLine> lines_;
  std::string pdfName_, pdfFolder_;
  QPrinter printer_;
  QPrintPreviewWidget* preview_ = nullptr;
};

}  // namespace sonarik
