// The commands that reach beyond the program: the printout, the project upload (F10), the web
// pages of the help and file menus and the hand-over to an installed updater.
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProgressDialog>
#include <QUrl>
#include <algorithm>

#include "core/app_settings.h"
#include "core/paths.h"
#include "image/assignment_printout.h"
#include "platform/detached_process.h"
#include "platform/http_upload.h"
#include "platform/printout_renderer.h"
#include "ui/main_context.h"
#include "ui/main_window.h"
#include "ui/print_preview_dialog.h"
#include "ui/qt_text.h"
#include "update/updater_command.h"
#include "update/upload_body.h"
#include "update/web_addresses.h"

namespace sonarik {
namespace {

// The menu entry that opens each page.
QAction* entry_of(MainMenus& menus, WebLink link) {
  switch (link) {
    case WebLink::SupportForum:
      return menus.urls[0];
    case WebLink::FaqForum:
      return menus.urls[1];
    case WebLink::SocialPage:
      return menus.urls[2];
    case WebLink::SoundCenter:
      break;
  }
  return menus.soundCenter;
}

// The client names itself with the program's file name without its ending.
std::string program_base_name() {
  return std_text(QFileInfo(QCoreApplication::applicationFilePath()).baseName());
}

// The status line after an upload: why it failed, in the user's language where the program
// knows the reason, else in the network's words.
std::string upload_status(const Session& s, const UploadResult& result) {
  switch (result.failure) {
    case UploadFailure::NoAnswer:
      return s.text(1750);
    case UploadFailure::Cancelled:
      return s.text(1751);
    case UploadFailure::TooLong:
      return s.text(1752);
    case UploadFailure::Refused:
    case UploadFailure::None:
      break;
  }
  return result.error;
}

// A check the user asked for from the menu, as opposed to the automatic one at start-up.
constexpr int kManualUpdateMode = 1;

}  // namespace

void MainWindow::connect_web_commands() {
  connect(menus_.printFunktionsbelegung, &QAction::triggered, this, &MainWindow::print_assignment);
  connect(tools_.print, &QAction::triggered, this, &MainWindow::print_assignment);
  connect(menus_.updateManuell, &QAction::triggered, this, &MainWindow::start_manual_update);
  for (WebLink link : kWebLinks)
    connect(entry_of(menus_, link), &QAction::triggered, this,
            [this, link] { open_web_link(link); });
}

void MainWindow::show_web_links() {
  const WebAddresses web = load_web_addresses(context_.session.settings);
  for (WebLink link : kWebLinks) entry_of(menus_, link)->setEnabled(!web.page(link).empty());
}

void MainWindow::print_assignment() {
  if (busy()) return;
  const Project& project = context_.project;
  Session& s = context_.session;
  const std::string name = file_name_part(project.filePath);
  std::string pdfName = name.substr(0, name.rfind('.')) + ".pdf";
  if (pdfName == ".pdf") pdfName = "Sonarik.pdf";
  auto* dialog = new PrintPreviewDialog(s, assignment_printout(project, s.texts, print_date_text()),
                                        pdfName, folder_part(project.filePath), this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
}

void MainWindow::upload_project() {
  Session& s = context_.session;
  const WebAddresses web = load_web_addresses(s.settings);
  if (web.upload.empty()) {
    s.host.message(MessageIcon::Information, "", s.text(1400));
    return;
  }
  const std::string path = context_.project.filePath;
  if (path.empty() || !QFileInfo::exists(qt(path))) {
    s.host.message(MessageIcon::Information, "", s.text(1401));
    return;
  }
  if (busy()) return;
  // The window stays locked while the answer is awaited; the dialog's Cancel and the upload's
  // one time limit end it.
  lock_window();
  s.host.set_status(s.text(1402));
  QProgressDialog progress(qt(s.text(1402)), qt(s.text(1753)), 0, 0, this);
  progress.setObjectName("upload_progress");
  progress.setWindowTitle(qt(s.text(1402)));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  // Everything sent is not the end: the dialog stays, and Cancel with it, until the answer.
  progress.setAutoReset(false);
  progress.setAutoClose(false);
  progress.show();
  UploadRequest request;
  request.address = web.upload;
  request.localPath = path;
  request.agent = program_base_name();
  request.progress = [&progress](int64_t sent, int64_t total) {
    if (total > 0) {
      progress.setMaximum(static_cast<int>(std::min<int64_t>(total, INT32_MAX)));
      progress.setValue(static_cast<int>(std::min<int64_t>(sent, INT32_MAX)));
    }
    return !progress.wasCanceled();
  };
  const UploadResult result = post_file(request);
  progress.close();
  unlock_window();
  s.host.set_status(upload_status(s, result));
  const bool ok = result.sent && upload_accepted(result.response);
  s.host.message(ok ? MessageIcon::Information : MessageIcon::Critical, "",
                 ok ? "Upload OK" : "Upload Error!");
}

void MainWindow::open_web_link(WebLink link) {
  if (busy()) return;
  const std::string address = load_web_addresses(context_.session.settings).page(link);
  if (!address.empty()) QDesktopServices::openUrl(QUrl(qt(address), QUrl::StrictMode));
}

void MainWindow::start_manual_update() {
  if (busy()) return;
  Session& s = context_.session;
  const std::string folder = std_text(QCoreApplication::applicationDirPath());
  const auto updater = find_updater(folder);
  if (!updater) {
#ifndef _WIN32
    s.host.set_status(s.text(1403));
#endif
    return;
  }
  const UpdaterCall call{std_text(QFileInfo(QCoreApplication::applicationFilePath()).fileName()),
                         static_cast<uint64_t>(winId()), load_web_addresses(s.settings).update,
                         kManualUpdateMode, s.settings.language};
  start_detached(*updater, {updater_parameter_line(call)}, folder);
}

}  // namespace sonarik
