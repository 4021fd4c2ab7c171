#include "tools/qtx1-emulator/fault_plan.h"

#include <algorithm>
#include <charconv>

#include "core/text.h"

namespace sonarik::emulator {
namespace {

enum class Argument { None, Command, Block, Name };

struct FaultSyntax {
  std::string_view word;
  FaultKind kind;
  Argument argument;
};

constexpr FaultSyntax kSyntax[] = {
    {"no-reply", FaultKind::NoReply, Argument::Command},
    {"wrong-reply", FaultKind::WrongReply, Argument::Command},
    {"short-reply", FaultKind::ShortReply, Argument::Command},
    {"refuse-header", FaultKind::RefuseHeader, Argument::None},
    {"no-header-reply", FaultKind::NoHeaderReply, Argument::Command},
    {"lose-ack", FaultKind::LoseAck, Argument::Block},
    {"lose-block", FaultKind::LoseBlock, Argument::Block},
    {"missing-file", FaultKind::MissingFile, Argument::Name},
    {"corrupt-readback", FaultKind::CorruptReadback, Argument::Name},
};

constexpr std::string_view kOnceSuffix = ":once";

std::optional<unsigned> parse_unsigned(std::string_view text, int base) {
  unsigned value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Commands are written in hex as the protocol tables name them: "0x06", also "06".
std::optional<unsigned> parse_command(std::string_view text) {
  if (istarts_with(text, "0x")) text.remove_prefix(2);
  auto value = parse_unsigned(text, 16);
  if (!value || *value > 0xFF) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::string> FaultPlan::add(std::string_view text) {
  Fault fault{};
  if (text.size() > kOnceSuffix.size() && text.ends_with(kOnceSuffix)) {
    fault.once = true;
    text.remove_suffix(kOnceSuffix.size());
  }
  std::string_view word = text.substr(0, text.find(':'));
  std::string_view argument =
      word.size() < text.size() ? text.substr(word.size() + 1) : std::string_view();
  auto syntax = std::find_if(std::begin(kSyntax), std::end(kSyntax),
                             [&](const FaultSyntax& s) { return s.word == word; });
  if (syntax == std::end(kSyntax)) return "unknown fault \"" + std::string(text) + "\"";
  fault.kind = syntax->kind;
  const std::string bad = "bad argument in fault \"" + std::string(text) + "\"";
  switch (syntax->argument) {
    case Argument::None:
      if (!argument.empty()) return bad;
      break;
    case Argument::Command: {
      auto code = parse_command(argument);
      if (!code) return bad;
      fault.number = *code;
      break;
    }
    case Argument::Block: {
      auto block = parse_unsigned(argument, 10);
      if (!block || *block == 0) return bad;
      fault.number = *block;
      break;
    }
    case Argument::Name:
      if (argument.empty()) return bad;
      fault.name = std::string(argument);
      break;
  }
  faults_.push_back(fault);
  return std::nullopt;
}

bool FaultPlan::take(std::vector<Fault>::iterator fault) {
  if (fault == faults_.end()) return false;
  if (fault->once) faults_.erase(fault);
  return true;
}

bool FaultPlan::fires(FaultKind kind, unsigned number) {
  return take(std::find_if(faults_.begin(), faults_.end(),
                           [&](const Fault& f) { return f.kind == kind && f.number == number; }));
}

// Names compare without regard to case, as on the module's FAT card.
bool FaultPlan::fires(FaultKind kind, std::string_view fileName) {
  return take(std::find_if(faults_.begin(), faults_.end(), [&](const Fault& f) {
    return f.kind == kind && iequals(f.name, fileName);
  }));
}

}  // namespace sonarik::emulator
