// An error raised inside a cable operation that the operation itself does not report: a file the
// PC cannot read or write, a speed the port refuses. The caller reports it.
#pragma once

#include <stdexcept>
#include <string>
#include <system_error>

#include "core/session.h"

namespace sonarik {

inline constexpr int kErrorPortClosed = 8018;
inline constexpr const char* kPortClosedText = "Operation valid only when the port is open";
inline constexpr int kErrorPortStateUnreadable = 8021;
inline constexpr int kErrorSpeedRefused = 8015;
// A file the header cannot describe (empty, or a name longer than 12 characters).
inline constexpr int kErrorBadFileForHeader = 5;

class LinkError : public std::runtime_error {
 public:
  LinkError(int number, const std::string& description)
      : std::runtime_error(description), number_(number) {}
  int number() const { return number_; }

 private:
  int number_;
};

// The error raised for a failed file access, numbered as every file failure is shown.
LinkError file_access_error(const std::error_code& error, const std::string& path);

// "State: n", "Error: e" and the description on three lines.
std::string link_error_lines(int state, int number, const std::string& description);

// The caller's report of a raised error: a critical box with those lines; sets TransferFailed.
void report_link_error(Session& session, const LinkError& error);

}  // namespace sonarik
