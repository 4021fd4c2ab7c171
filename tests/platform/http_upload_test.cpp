// The project upload against an HTTP server on 127.0.0.1 that lives inside the test.
#include "platform/http_upload.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <string>

#include "tests/platform/upload_server.h"
#include "tests/support/temp_folder.h"
#include "update/upload_body.h"

namespace sonarik {
namespace {

using testing::ServerManner;
using testing::TempFolder;
using testing::UploadServer;

class Upload : public ::testing::Test {
 protected:
  Upload() {
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    folder.write("every byte.qtx", bytes);
  }
  UploadRequest request(const std::string& address) const {
    UploadRequest r;
    r.address = address;
    r.localPath = folder.file("every byte.qtx");
    r.agent = "sonarik";
    r.timeLimit = std::chrono::seconds(10);
    return r;
  }

  TempFolder folder;
  std::string bytes;
};

TEST_F(Upload, SendsTheExactBodyAndReadsALongAnswerWhole) {
  const std::string answer = std::string(5000, 'x') + "***OK***" + std::string(100, 'y');
  UploadServer server(answer);
  const UploadResult result = post_file(request(server.address()));
  ASSERT_TRUE(result.sent) << result.error;
  EXPECT_EQ(result.response, answer);
  EXPECT_TRUE(upload_accepted(result.response));
  EXPECT_EQ(server.body(), upload_body(folder.file("every byte.qtx"), bytes, "", ""));
  EXPECT_EQ(server.headers().rfind("POST /service/upload.php HTTP/1.", 0), 0u);
  EXPECT_NE(server.headers().find("multipart/form-data, boundary=AaB03x"), std::string::npos);
  EXPECT_NE(server.headers().find("sonarik"), std::string::npos);
}

TEST_F(Upload, FailsClearlyWhenNothingCanBeSent) {
  struct Case {
    const char* name;
    std::string address;
    std::string file;
  };
  std::string downAddress;
  {
    UploadServer gone("");
    downAddress = gone.address();  // the port is free again once the server is gone
  }
  UploadServer silent("", ServerManner::Silent);
  for (const Case& c :
       std::vector<Case>{{"server down", downAddress, folder.file("every byte.qtx")},
                         {"missing file", downAddress, folder.file("missing.qtx")},
                         {"not a web address", "file:///etc/passwd", folder.file("every byte.qtx")},
                         {"silent server", silent.address(), folder.file("every byte.qtx")}}) {
    UploadRequest r = request(c.address);
    r.localPath = c.file;
    r.timeLimit = std::chrono::milliseconds(500);
    const UploadResult result = post_file(r);
    EXPECT_FALSE(result.sent) << c.name;
    EXPECT_FALSE(upload_accepted(result.response)) << c.name;
    EXPECT_FALSE(result.error.empty()) << c.name;
  }
}

// Hostile servers: each must end the upload as failed within the one time limit of the whole
// upload, with the answer kept to its bound and the reason told apart.
TEST_F(Upload, HostileServersEndWithinTheTimeLimitAndKeepTheAnswerBounded) {
  struct Case {
    const char* name;
    ServerManner manner;
    UploadFailure failure;
  };
  for (const Case& c : std::vector<Case>{
           {"silent", ServerManner::Silent, UploadFailure::NoAnswer},
           {"drip", ServerManner::Drips, UploadFailure::NoAnswer},
           {"flood", ServerManner::Floods, UploadFailure::TooLong},
       }) {
    UploadServer server("", c.manner);
    UploadRequest r = request(server.address());
    r.timeLimit = std::chrono::milliseconds(1500);
    QElapsedTimer clock;
    clock.start();
    const UploadResult result = post_file(r);
    EXPECT_LT(clock.elapsed(), 5000) << c.name;
    EXPECT_FALSE(result.sent) << c.name;
    EXPECT_EQ(result.failure, c.failure) << c.name << ": " << result.error;
    EXPECT_LE(result.response.size(), kLargestUploadAnswer) << c.name;
  }
}

TEST_F(Upload, StopsReadingAtTheAcceptingMark) {
  // The mark comes early in an answer longer than the bound: the upload is accepted all the same.
  UploadServer accepting(std::string(3000, 'y') + "***OK***" +
                         std::string(2 * kLargestUploadAnswer, 'z'));
  const UploadResult result = post_file(request(accepting.address()));
  ASSERT_TRUE(result.sent) << result.error;
  EXPECT_TRUE(upload_accepted(result.response));
  EXPECT_LT(result.response.size(), kLargestUploadAnswer);
}

TEST_F(Upload, ProgressIsReportedAndItsAnswerCancels) {
  UploadServer silent("", ServerManner::Silent);
  UploadRequest r = request(silent.address());
  r.timeLimit = std::chrono::milliseconds(20000);
  int calls = 0;
  r.progress = [&](int64_t, int64_t) { return ++calls < 3; };
  QElapsedTimer clock;
  clock.start();
  const UploadResult result = post_file(r);
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_FALSE(result.sent);
  EXPECT_EQ(result.failure, UploadFailure::Cancelled);
}

}  // namespace
}  // namespace sonarik
