// The local socket over which one Sonarik window asks another, which has the project open, to
// come forward. The socket lies in the user's own runtime folder and takes the user's own
// connections only; every exchange is a few bytes with a time limit, so a stuck or hostile peer
// costs a dropped connection, never a stuck window.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>

class QLocalServer;

namespace sonarik {

// How long a peer may take to say its few bytes.
constexpr int kChannelTimeoutMs = 2000;

class WindowChannel : public QObject {
 public:
  // `comeForward` runs for each whole request.
  WindowChannel(std::function<void()> comeForward, int timeoutMs = kChannelTimeoutMs,
                QObject* parent = nullptr);
  ~WindowChannel() override;

  // Listens at `socketPath`, replacing what a crashed window left there: call only while this
  // window holds the claim the path belongs to. False when the socket cannot be made.
  bool listen(const std::string& socketPath);
  // Stops listening; the socket file goes.
  void close();
  bool listening() const;

 private:
  void take_connection();

  std::function<void()> comeForward_;
  int timeoutMs_;
  std::unique_ptr<QLocalServer> server_;
};

// Asks the window listening at `socketPath` to come forward; `done(true)` once it answered
// that it did, `done(false)` when nobody listens or no answer came in time. `context` ends the
// wait when it goes first.
void ask_window_forward(const std::string& socketPath, QObject* context,
                        std::function<void(bool)> done, int timeoutMs = kChannelTimeoutMs);

}  // namespace sonarik
