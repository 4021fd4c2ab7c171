#include "platform/window_channel.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <memory>

#include "core/window_claim.h"

namespace sonarik {
namespace {

QString socket_name(const std::string& path) {
  return QString::fromStdString(path);
}

// Reads what `socket` has, at most the rest of `expected`; what it is so far.
ChannelMessage read_message(QLocalSocket& socket, QByteArray& received, std::string_view expected) {
  const qint64 room = static_cast<qint64>(expected.size()) - received.size();
  received += socket.read(room + 1);  // one byte more than fits shows a message too long
  return check_channel_message(std::string_view(received.constData(), received.size()), expected);
}

// One request to another window: ended by the first of its answer, a failure and the time
// limit; it then reports once and goes.
class ForwardRequest : public QObject {
 public:
  ForwardRequest(const std::string& socketPath, QObject* context, std::function<void(bool)> done,
                 int timeoutMs)
      : QObject(context), done_(std::move(done)) {
    connect(&socket_, &QLocalSocket::connected, this, [this] {
      socket_.write(kComeForwardRequest.data(), static_cast<qint64>(kComeForwardRequest.size()));
    });
    connect(&socket_, &QLocalSocket::readyRead, this, [this] {
      const ChannelMessage answer = read_message(socket_, received_, kComeForwardAnswer);
      if (answer != ChannelMessage::Incomplete) finish(answer == ChannelMessage::Complete);
    });
    // The peer closes once it has answered: what it said before still counts.
    connect(&socket_, &QLocalSocket::errorOccurred, this, [this] {
      finish(read_message(socket_, received_, kComeForwardAnswer) == ChannelMessage::Complete);
    });
    QTimer::singleShot(timeoutMs, this, [this] { finish(false); });
    socket_.connectToServer(socket_name(socketPath));
  }

 private:
  void finish(bool cameForward) {
    if (!done_) return;
    const auto report = std::move(done_);
    done_ = nullptr;
    socket_.abort();
    deleteLater();
    report(cameForward);
  }

  QLocalSocket socket_;
  QByteArray received_;
  std::function<void(bool)> done_;
};

}  // namespace

WindowChannel::WindowChannel(std::function<void()> comeForward, int timeoutMs, QObject* parent)
    : QObject(parent), comeForward_(std::move(comeForward)), timeoutMs_(timeoutMs) {}

WindowChannel::~WindowChannel() {
  close();
}

bool WindowChannel::listen(const std::string& socketPath) {
  close();
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  server_->setMaxPendingConnections(4);
  QLocalServer::removeServer(socket_name(socketPath));
  if (!server_->listen(socket_name(socketPath))) {
    server_.reset();
    return false;
  }
  connect(server_.get(), &QLocalServer::newConnection, this, &WindowChannel::take_connection);
  return true;
}

void WindowChannel::close() {
  if (server_) server_->close();
  server_.reset();
}

bool WindowChannel::listening() const {
  return server_ && server_->isListening();
}

void WindowChannel::take_connection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    socket->setParent(this);
    auto received = std::make_shared<QByteArray>();
    QTimer::singleShot(timeoutMs_, socket, [socket] { socket->abort(); });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket, received] {
      switch (read_message(*socket, *received, kComeForwardRequest)) {
        case ChannelMessage::Incomplete:
          return;
        case ChannelMessage::Invalid:
          socket->abort();
          return;
        case ChannelMessage::Complete:
          socket->write(kComeForwardAnswer.data(), static_cast<qint64>(kComeForwardAnswer.size()));
          socket->disconnectFromServer();
          if (comeForward_) comeForward_();
          return;
      }
    });
  }
}

void ask_window_forward(const std::string& socketPath, QObject* context,
                        std::function<void(bool)> done, int timeoutMs) {
  new ForwardRequest(socketPath, context, std::move(done), timeoutMs);
}

}  // namespace sonarik
