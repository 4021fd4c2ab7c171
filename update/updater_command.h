// The hand-over to the updater program that the installation puts beside Sonarik: where it is
// and the one parameter line it reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sonarik {

struct UpdaterCall {
  std::string programFileName;  // this program's executable, as the updater restarts it
  uint64_t windowHandle = 0;    // lets the updater address the running window
  std::string updateAddress;
  int mode = 0;
  std::string language;  // the language setting
};

// "*QTX-1 Sonarik *V1.40a *<program> *<handle> *<address> *<mode> *de|gb".
std::string updater_parameter_line(const UpdaterCall& call);

// The updater in `programFolder`: "U_p_d_a_t_e_r.exe" before "Updater.exe", each also without
// its ending as installed off Windows. Nothing when none is there.
std::optional<std::string> find_updater(const std::string& programFolder);

}  // namespace sonarik
