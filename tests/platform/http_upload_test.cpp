// The project upload against an HTTP server on 127.0.0.1 that lives inside the test.
#include "platform/http_upload.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/upload_server.h"
#include "tests/support/temp_folder.h"
#include "update/upload_body.h"

namespace sonarik {
namespace {

using testing::TempFolder;
using testing::UploadServer;

class Upload : public ::testing::Test {
 protected:
  Upload() {
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    folder.write("every byte.qtx", bytes);
  }
  UploadRequest request(const std::string& address) const {
    return {address, folder.file("every byte.qtx"), "", "", "sonarik", std::chrono::seconds(10)};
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
  UploadServer silent("", true);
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

}  // namespace
}  // namespace sonarik
