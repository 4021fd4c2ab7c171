// The project upload against an HTTP server on 127.0.0.1 that lives inside the test.
#include "platform/http_upload.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <string>

#include "tests/support/temp_folder.h"
#include "update/upload_body.h"

namespace sonarik {
namespace {

using testing::TempFolder;

// Takes one request whole (headers and the body its length names) and answers with `answer`,
// or never answers while `silent`.
class TestServer {
 public:
  explicit TestServer(std::string answer, bool silent = false)
      : answer_(std::move(answer)), silent_(silent) {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      QTcpSocket* socket = server_.nextPendingConnection();
      QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { read(socket); });
    });
  }

  std::string address() const {
    return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/service/upload.php";
  }
  const std::string& headers() const { return headers_; }
  const std::string& body() const { return body_; }

 private:
  void read(QTcpSocket* socket) {
    const QByteArray chunk = socket->readAll();
    request_.append(chunk.constData(), static_cast<size_t>(chunk.size()));
    const size_t end = request_.find("\r\n\r\n");
    if (end == std::string::npos) return;
    headers_ = request_.substr(0, end);
    const size_t at = headers_.find("Content-Length: ");
    const size_t length = at == std::string::npos ? 0 : std::stoul(headers_.substr(at + 16));
    if (request_.size() < end + 4 + length) return;
    body_ = request_.substr(end + 4, length);
    if (silent_) return;
    const std::string reply = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                              std::to_string(answer_.size()) + "\r\n\r\n" + answer_;
    socket->write(reply.data(), static_cast<qint64>(reply.size()));
    socket->disconnectFromHost();
  }

  QTcpServer server_;
  std::string answer_;
  bool silent_;
  std::string request_, headers_, body_;
};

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
  TestServer server(answer);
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
    TestServer gone("");
    downAddress = gone.address();  // the port is free again once the server is gone
  }
  TestServer silent("", true);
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
