#include "ui/print_preview_dialog.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/session.h"
#include "platform/printout_renderer.h"
#include "ui/qt_text.h"

namespace sonarik {

PrintPreviewDialog::PrintPreviewDialog(Session& session, std::vector<PrintLine> lines,
                                       std::string pdfName, std::string pdfFolder, QWidget* parent)
    : QDialog(parent),
      session_(session),
      lines_(std::move(lines)),
      pdfName_(std::move(pdfName)),
      pdfFolder_(std::move(pdfFolder)),
      printer_(QPrinter::HighResolution) {
  setObjectName("dlg_print_preview");
  setWindowTitle(qt(session.text(1404)));
  printer_.setPageSize(QPageSize(QPageSize::A4));
  preview_ = new QPrintPreviewWidget(&printer_, this);
  preview_->setObjectName("pic_print_preview");
  connect(preview_, &QPrintPreviewWidget::paintRequested, this,
          [this](QPrinter* printer) { render_printout(*printer, lines_); });

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* print = buttons->addButton(qt(session.text(1405)), QDialogButtonBox::AcceptRole);
  print->setObjectName("cmd_print");
  QPushButton* pdf = buttons->addButton(qt(session.text(1406)), QDialogButtonBox::ActionRole);
  pdf->setObjectName("cmd_save_pdf");
  QPushButton* close = buttons->addButton(qt(session.text(45)), QDialogButtonBox::RejectRole);
  close->setObjectName("cmd_close");
  connect(print, &QPushButton::clicked, this, &PrintPreviewDialog::print);
  connect(pdf, &QPushButton::clicked, this, &PrintPreviewDialog::save_pdf);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(preview_, 1);
  layout->addWidget(buttons);
  resize(720, 900);
  preview_->fitInView();
  preview_->updatePreview();
}

int PrintPreviewDialog::page_count() const {
  return preview_->pageCount();
}

void PrintPreviewDialog::print() {
  QPrintDialog dialog(&printer_, this);
  // The set-up variant: printer and its properties, no page range to choose.
  dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
  if (dialog.exec() != QDialog::Accepted) return;
  render_printout(printer_, lines_);
  accept();
}

void PrintPreviewDialog::save_pdf() {
  const auto path =
      session_.host.choose_save_file({pdfFolder_, "pdf", session_.text(1407), pdfName_});
  if (!path) return;
  if (const std::error_code error = print_to_pdf(lines_, *path))
    session_.host.message(MessageIcon::Critical, "",
                          session_.text(1408) + "\n" + *path + "\n" + error.message());
  else
    session_.host.set_status(*path);
}

}  // namespace sonarik
