// The channel between two windows: a request brings the listening window forward; a socket left
// by a crashed window does not stand in the way; a peer that says too much or nothing at all is
// dropped without bringing anything forward.
#include "platform/window_channel.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QLocalSocket>
#include <cstring>
#include <optional>

#include "tests/support/temp_folder.h"
#include "tests/support/wait_for.h"

namespace sonarik {
namespace {

using testing::TempFolder;
using testing::wait_for;

// What a window killed while listening leaves: a socket file that nobody accepts on.
void leave_dead_socket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
}

TEST(WindowChannel, ARequestBringsTheListenerForwardAlsoOverACrashedWindowsSocket) {
  TempFolder folder;
  const std::string path = folder.file("p.channel");
  leave_dead_socket(path);
  int forward = 0;
  WindowChannel channel([&] { ++forward; });
  ASSERT_TRUE(channel.listen(path));
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 077, 0u) << "others may not connect";

  QObject asker;  // ends what it asked, as a window does
  std::optional<bool> answered;
  ask_window_forward(path, &asker, [&](bool came) { answered = came; });
  ASSERT_TRUE(wait_for([&] { return answered.has_value(); }, 5000));
  EXPECT_TRUE(*answered);
  EXPECT_EQ(forward, 1);

  channel.close();
  EXPECT_NE(::stat(path.c_str(), &info), 0) << "the socket goes with the listener";
  answered.reset();
  ask_window_forward(path, &asker, [&](bool came) { answered = came; });
  ASSERT_TRUE(wait_for([&] { return answered.has_value(); }, 5000));
  EXPECT_FALSE(*answered);
}

TEST(WindowChannel, PeersThatSayTooMuchOrNothingAreDropped) {
  TempFolder folder;
  const std::string path = folder.file("p.channel");
  int forward = 0;
  WindowChannel channel([&] { ++forward; }, 200);
  ASSERT_TRUE(channel.listen(path));
  for (const QByteArray& said :
       {QByteArray(1 << 20, 'x'), QByteArray("sonarik: come forward, please\n"), QByteArray()}) {
    SCOPED_TRACE(said.size());
    QLocalSocket peer;
    peer.connectToServer(QString::fromStdString(path));
    ASSERT_TRUE(wait_for([&] { return peer.state() == QLocalSocket::ConnectedState; }, 5000));
    peer.write(said);
    EXPECT_TRUE(wait_for([&] { return peer.state() == QLocalSocket::UnconnectedState; }, 5000));
  }
  EXPECT_EQ(forward, 0);
}

}  // namespace
}  // namespace sonarik
