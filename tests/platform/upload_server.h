// A one-request HTTP server on 127.0.0.1 for the upload tests: it keeps what it received and
// answers with a fixed text, or misbehaves as a hostile server would.
#pragma once

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <string>

namespace sonarik::testing {

enum class ServerManner {
  Answers,  // the answer, then the connection closes
  Silent,   // never a byte
  Drips,    // a header that promises a long answer, then one byte every kDripMilliseconds
  Floods,   // a header that promises 3 GiB, then filler for as long as the client reads
};

// Takes one request whole (headers and the body its length names) and answers it in its manner.
class UploadServer {
 public:
  static constexpr int kDripMilliseconds = 100;
  // Bounds the flood on this side too, so a client that reads everything still ends the test.
  static constexpr qint64 kLargestFlood = 256LL * 1024 * 1024;

  explicit UploadServer(std::string answer, ServerManner manner = ServerManner::Answers)
      : answer_(std::move(answer)), manner_(manner) {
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
  qint64 flooded() const { return flooded_; }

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
    switch (manner_) {
      case ServerManner::Silent:
        return;
      case ServerManner::Drips:
        return drip(socket);
      case ServerManner::Floods:
        return flood(socket);
      case ServerManner::Answers:
        break;
    }
    const std::string reply = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                              std::to_string(answer_.size()) + "\r\n\r\n" + answer_;
    socket->write(reply.data(), static_cast<qint64>(reply.size()));
    socket->disconnectFromHost();
  }

  void drip(QTcpSocket* socket) {
    socket->write("HTTP/1.0 200 OK\r\nContent-Length: 100000\r\n\r\n");
    auto* timer = new QTimer(socket);
    QObject::connect(timer, &QTimer::timeout, socket, [socket] { socket->write("x"); });
    timer->start(kDripMilliseconds);
  }

  void flood(QTcpSocket* socket) {
    socket->write("HTTP/1.0 200 OK\r\nContent-Length: 3221225472\r\n\r\n");
    const QByteArray filler(64 * 1024, 'x');
    const auto more = [this, socket, filler] {
      if (socket->bytesToWrite() < filler.size() && flooded_ < kLargestFlood)
        flooded_ += socket->write(filler);
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
    more();
  }

  QTcpServer server_;
  std::string answer_;
  ServerManner manner_;
  qint64 flooded_ = 0;
  std::string request_, headers_, body_;
};

}  // namespace sonarik::testing
