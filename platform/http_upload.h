// The project upload over HTTP(S) with Qt Network: one multipart POST and its answer.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace sonarik {

struct UploadRequest {
  std::string address;    // full http or https address of the upload script
  std::string localPath;  // the file sent, and the name the script sees
  std::string value1;
  std::string value2;
  std::string agent;  // the program's name, sent as the client's agent
  // The whole upload, answer included, ends by then: a server that answers a byte at a time
  // cannot stretch it.
  std::chrono::milliseconds timeLimit{30000};
  // Called while the upload runs with the bytes sent so far and their total; false cancels.
  std::function<bool(int64_t sent, int64_t total)> progress;
};

enum class UploadFailure { None, Refused, NoAnswer, Cancelled, TooLong };

struct UploadResult {
  bool sent = false;     // the request went out and its answer came back
  std::string response;  // the answer's body, at most kLargestUploadAnswer bytes
  UploadFailure failure = UploadFailure::None;
  std::string error;  // why it failed, in the network's words
};

// The upload script answers with a short page; more than this is not an answer to keep.
inline constexpr size_t kLargestUploadAnswer = 1024 * 1024;

// Runs a local event loop until the answer is in (reading stops at the accepting mark), the time
// limit passes, the user cancels or the connection fails. Needs a QCoreApplication.
UploadResult post_file(const UploadRequest& request);

}  // namespace sonarik
