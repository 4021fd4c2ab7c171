// A one-request HTTP server on 127.0.0.1 for the upload tests: it keeps what it received and
// answers with a fixed text, or stays silent.
#pragma once

#include <QTcpServer>
#include <QTcpSocket>
#include <string>

namespace sonarik::testing {

// Takes one request whole (headers and the body its length names) and answers with `answer`,
// or never answers while `silent`.
class UploadServer {
 public:
  explicit UploadServer(std::string answer, bool silent = false)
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

}  // namespace sonarik::testing
