// The project upload over HTTP(S) with Qt Network: one multipart POST, its answer read whole.
#pragma once

#include <chrono>
#include <string>

namespace sonarik {

struct UploadRequest {
  std::string address;    // full http or https address of the upload script
  std::string localPath;  // the file sent, and the name the script sees
  std::string value1;
  std::string value2;
  std::string agent;  // the program's name, sent as the client's agent
  // A server that stays silent this long ends the upload as failed.
  std::chrono::milliseconds timeLimit{30000};
};

struct UploadResult {
  bool sent = false;     // the request went out and its whole answer came back
  std::string response;  // the answer's body
  std::string error;     // why it failed, for the user
};

// Runs a local event loop until the answer is in, the time limit passes or the connection
// fails. Needs a QCoreApplication.
UploadResult post_file(const UploadRequest& request);

}  // namespace sonarik
