// The printout, the project upload (F10) and the web entries of the main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/upload_server.h"
#include "tests/ui/gui_fixture.h"
#include "ui/print_preview_dialog.h"

namespace sonarik {
namespace {

using testing::GuiFixture;
using testing::UploadServer;

TEST(WebCommands, EntriesWithoutAnAddressAreDisabled) {
  GuiFixture g;
  g.write_settings("[WEB]\r\nFAQ=https://forum.example.org/faq\r\nSOCIAL=javascript:alert(1)\r\n");
  g.start();
  EXPECT_FALSE(g.action("mnu_hilfe_url(0)")->isEnabled());
  EXPECT_TRUE(g.action("mnu_hilfe_url(1)")->isEnabled());
  EXPECT_FALSE(g.action("mnu_hilfe_url(2)")->isEnabled());
  EXPECT_FALSE(g.action("mnu_datei_sound_center")->isEnabled());
}

TEST(WebCommands, F10UploadsTheProjectAndSaysHowItWent) {
  struct Case {
    const char* name;
    bool withAddress;
    bool serverUp;
    std::string answer;
    std::string message;  // empty: the missing-address text
  };
  for (const Case& c :
       std::vector<Case>{{"no address", false, true, "***OK***", ""},
                         {"accepted", true, true, std::string(3000, '.') + "***OK***", "Upload OK"},
                         {"refused", true, true, "ERROR: too large", "Upload Error!"},
                         {"server down", true, false, "", "Upload Error!"}}) {
    GuiFixture g;
    const std::string project = g.write_project("upload.qtx", "notes");
    std::string address;
    {
      UploadServer probe("");
      address = probe.address();
    }
    auto server = c.serverUp ? std::make_unique<UploadServer>(c.answer) : nullptr;
    if (server) address = server->address();
    g.write_settings("[FILES]\r\nLASTFILE=" + project + "\r\n" +
                     (c.withAddress ? "[WEB]\r\nUPLOAD=" + address + "\r\n" : std::string()));
    g.start();
    QTest::keyClick(g.window.get(), Qt::Key_F10);
    ASSERT_EQ(g.messages.size(), 1u) << c.name;
    const std::string expected = c.message.empty() ? g.program.session.text(1400) : c.message;
    EXPECT_EQ(g.messages[0].text, expected) << c.name;
    if (server && c.withAddress) {
      EXPECT_NE(server->body().find("notes"), std::string::npos) << c.name;
    }
    EXPECT_FALSE(g.window->busy()) << c.name;
  }
}

TEST(WebCommands, UploadToASilentServerShowsProgressAndCanBeCancelled) {
  GuiFixture g;
  const std::string project = g.write_project("upload.qtx", "notes");
  UploadServer silent("", testing::ServerManner::Silent);
  g.write_settings("[FILES]\r\nLASTFILE=" + project + "\r\n[WEB]\r\nUPLOAD=" + silent.address() +
                   "\r\n");
  g.start();
  bool cancelled = false;
  QTimer::singleShot(300, [&] {
    if (auto* progress = g.window->findChild<QProgressDialog*>("upload_progress")) {
      EXPECT_TRUE(progress->isVisible());
      progress->cancel();
      cancelled = true;
    }
  });
  QTest::keyClick(g.window.get(), Qt::Key_F10);
  EXPECT_TRUE(cancelled);
  ASSERT_EQ(g.messages.size(), 1u);
  EXPECT_EQ(g.messages[0].text, "Upload Error!");
  EXPECT_EQ(g.window->findChild<QLabel*>("lab_status")->text().toStdString(),
            g.program.session.text(1751));
  EXPECT_FALSE(g.window->busy());
}

TEST(WebCommands, PrintShowsThePreviewAndSavesTheSamePagesAsPdf) {
  GuiFixture g;
  g.start(g.write_project("print.qtx", "line one\r\nline two"));
  g.trigger("mnu_datei_print_funktionsbelegung");
  auto* preview = g.window->findChild<PrintPreviewDialog*>("dlg_print_preview");
  ASSERT_NE(preview, nullptr);
  EXPECT_GE(preview->page_count(), 2);
  g.chosenFiles.push_back(g.files.file("print.pdf"));
  preview->findChild<QPushButton*>("cmd_save_pdf")->click();
  EXPECT_EQ(g.files.read("print.pdf").substr(0, 5), "%PDF-");
  EXPECT_TRUE(g.messages.empty());
  preview->findChild<QPushButton*>("cmd_close")->click();
}

TEST(WebCommands, ManualUpdateWithoutAnUpdaterPointsToThePackageManager) {
  GuiFixture g;
  g.start();
  g.trigger("mnu_datei_update_manuell");
  EXPECT_TRUE(g.messages.empty());
  EXPECT_EQ(g.window->findChild<QLabel*>("lab_status")->text().toStdString(),
            g.program.session.text(1403));
}

}  // namespace
}  // namespace sonarik
