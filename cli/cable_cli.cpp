#include "cli/cable_cli.h"

#include <iostream>

#include "core/file_io.h"
#include "core/paths.h"
#include "core/text.h"
#include "image/module_images.h"
#include "link/configuration_transfer.h"
#include "link/port_directory.h"
#include "link/read_back.h"
#include "link/scratch_folder.h"
#include "sdcard/sound_list.h"
#include "sdcard/wav_to_raw.h"

namespace sonarik {
namespace {

std::unique_ptr<QCoreApplication> application() {
  if (QCoreApplication::instance()) return nullptr;
  static int argc = 1;
  static char name[] = "sonarik-cli";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QCoreApplication>(argc, argv);
}

// A whole number option within [low, high]; nullopt when it is missing; false in `valid` when it
// is not such a number.
std::optional<long long> number_option(const CliProgram& p, const char* name, long long low,
                                       long long high, bool& valid) {
  const std::string text = p.options.option(name);
  if (text.empty()) return std::nullopt;
  const double value = number_rule(text);
  if (!is_number(text) || value != static_cast<double>(static_cast<long long>(value)) ||
      value < static_cast<double>(low) || value > static_cast<double>(high)) {
    std::cerr << "--" << name << ": a whole number from " << low << " to " << high
              << " is expected, not \"" << text << "\"\n";
    valid = false;
    return std::nullopt;
  }
  return static_cast<long long>(value);
}

}  // namespace

CableCli::CableCli(CliProgram& p)
    : application_(application()), link_(p.session, port_, directory_) {
  if (auto port = number_option(p, "port", 0, kHighestPortNumber, valid_)) {
    p.settings.serialPortIndex = static_cast<uint8_t>(*port);
    link_.device.clear();  // a number given on the command line wins over the settings' device
  }
  if (auto baud = number_option(p, "baud", 1200, 4'000'000, valid_))
    p.settings.baudRate = static_cast<int32_t>(*baud);
  const std::string device = p.options.option("device");
  if (!device.empty()) link_.device = device;
}

void read_back_when_asked(CliProgram& p, CableLink& link, bool soundList,
                          const std::vector<int>& sentSounds) {
  if (p.options.option("verify") != "1" || link.session.ops.transferFailed) return;
  ScratchFolder scratch;
  if (!write_module_images(p.project, p.session, scratch.path())) {
    link.session.ops.transferFailed = true;
    return;
  }
  std::vector<SentFile> files;
  for (const char* name : {"config.cfg", "a_seq.cfg", "f_seq.cfg"}) {
    files.push_back({name, {}});
    read_file_bytes(scratch.file(name), files.back().bytes);
  }
  if (soundList) files.push_back({kSoundListName, sound_list_text(p.project)});
  // Each sent sound as the conversion made it; the conversion is repeatable byte for byte.
  for (int n : sentSounds) {
    const SoundSlot& slot = p.project.slot(n);
    std::string raw;
    if (!measure_wav_conversion(native_path(slot.fileName), slot.volume, slot.fileName, p.session,
                                &raw)
             .ok()) {
      link.session.ops.transferFailed = true;
      return;
    }
    files.push_back({raw_file_name(n), std::move(raw)});
  }
  rs232_read_back(link, files);
}

bool with_cable(CliProgram& p, const std::function<void(CableLink&)>& steps) {
  CableCli cable(p);
  if (!cable.options_valid()) return false;
  CableLink& link = cable.link();
  return run_cable_command(link, [&] { steps(link); });
}

}  // namespace sonarik
