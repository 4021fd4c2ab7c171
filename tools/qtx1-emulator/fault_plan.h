// Faults injected on request, so the program's failure paths can be tried against a module that
// misbehaves in a known way.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonarik::emulator {

enum class FaultKind {
  NoReply,          // no reply to a command
  WrongReply,       // a reply whose first byte is not the command code
  ShortReply,       // a reply one byte shorter than the program waits for
  RefuseHeader,     // the header of a file sent to the module is answered with 0x00
  NoHeaderReply,    // no answer to the header of a file exchange (0x06 or 0x07)
  LoseAck,          // no acknowledgement after data block k of a file sent to the module
  LoseBlock,        // data block k of a file fetched from the module is not sent
  MissingFile,      // a fetch of the name answers "not found"
  CorruptReadback,  // one byte of the named file is flipped when it is fetched
};

struct Fault {
  FaultKind kind;
  unsigned number = 0;  // command code or block number
  std::string name;     // file name
  bool once = false;
};

class FaultPlan {
 public:
  // Parses one --fault argument; an error text when it is not one.
  std::optional<std::string> add(std::string_view text);

  // True when a fault of that kind applies now; a fault marked "once" is used up by this.
  bool fires(FaultKind kind, unsigned number = 0);
  bool fires(FaultKind kind, std::string_view fileName);

 private:
  bool take(std::vector<Fault>::iterator fault);

  std::vector<Fault> faults_;
};

}  // namespace sonarik::emulator
