#include "link/firmware_update.h"

#include <filesystem>

#include "core/atomic_file.h"
#include "core/file_io.h"
#include "link/file_transfer.h"
#include "link/link_error.h"
#include "link/protocol.h"
#include "link/scratch_folder.h"
#include "link/transfer_trace.h"

namespace sonarik {
namespace {

constexpr const char* kTransferName = "firmware.tmp";
// The module writes the image to its card before it can send it back.
constexpr double kPauseBeforeReadBack = 2;
constexpr double kPauseAfterCompare = 1;
// The module installs on its own; nothing answers meanwhile.
constexpr double kInstallWait = 5;

// Raised inside the update for a failed protocol test; the failure path reports it as error 0.
struct FirmwareStepFailed {};

std::string identify(CableLink& link) {
  link.ops().progressState = 602;
  send_bytes(link, command_frame(Command::Identify));
  const std::string reply = rs232_in(link, kIdentificationSize, 1);
  if (reply == kTimeoutMarker) {
    link.ops().progressState = 603;
    throw FirmwareStepFailed{};
  }
  if (!reply_is(reply, Command::Identify)) {
    link.ops().progressState = 604;
    throw FirmwareStepFailed{};
  }
  return reply;
}

bool user_agrees(CableLink& link, const std::string& reply) {
  const Session& s = link.session;
  const std::string text = s.text(452) + " (" + module_version_text(reply) + ")\n\n" + s.text(580) +
                           "\n\n" + s.text(455) + "\n\n" + s.text(456);
  return link.host().message(MessageIcon::Critical, "", text, MessageButtons::OkCancel) ==
         Answer::Ok;
}

void show_file_progress(Host& host, bool visible) {
  if (visible) host.set_progress(kFileProgressBar, 0);
  host.show_progress(kFileProgressBar, visible);
}

// The copy must be the image itself: a shorter copy (even an empty one) is no proof.
bool copy_matches(const std::string& copyPath, const std::string& image) {
  std::string copy;
  return read_file_bytes(copyPath, copy) && copy == image;
}

void remove_file(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

bool transfer_and_install(CableLink& link, const std::string& image) {
  Session& s = link.session;
  Host& host = s.host;
  ScratchFolder scratch;
  const std::string path = scratch.file(kTransferName);
  s.ops.progressState = 606;
  host.set_busy(true);
  if (std::error_code error = write_file_atomically(path, image))
    throw file_access_error(error, path);

  s.ops.progressState = 607;
  host.set_status(s.text(581) + kFirmwareFileName);
  show_file_progress(host, true);
  rs232_send_file(link, path);
  show_file_progress(host, false);
  if (s.ops.transferFailed) return false;
  remove_file(path);
  host.delay(kPauseBeforeReadBack);

  s.ops.progressState = 608;
  host.set_status(s.text(582) + kFirmwareFileName);
  show_file_progress(host, true);
  rs232_fetch_file(link, path);
  show_file_progress(host, false);
  if (s.ops.transferFailed) return false;

  s.ops.progressState = 609;
  const bool matches = copy_matches(path, image);
  remove_file(path);
  // Nothing is installed from a copy that differs, and the user learns why.
  if (!matches) throw FirmwareStepFailed{};
  host.delay(kPauseAfterCompare);
  s.ops.progressState = 610;
  host.set_status(s.text(583));
  send_bytes(link, command_frame(Command::InstallFirmware));
  host.delay(kInstallWait);
  host.set_status(s.text(584));
  return true;
}

void report_failure(CableLink& link, int number, const std::string& description) {
  Session& s = link.session;
  s.ops.transferFailed = true;
  s.host.set_busy(false);
  s.host.message(MessageIcon::Critical, "",
                 s.text(574) + "\n\n" + link_error_lines(s.ops.progressState, number, description));
  s.host.set_status("");
}

}  // namespace

bool rs232_firmware_update(CableLink& link, const std::optional<FirmwareImage>& image) {
  Session& s = link.session;
  s.ops.progressState = 600;
  s.ops.transferFailed = false;
  try {
    const std::string reply = identify(link);
    s.ops.progressState = 605;
    const std::string imageKey = image ? firmware_key(image->bytes) : std::string();
    if (imageKey.empty()) {
      // Without the maker's image there is nothing to compare or send; say so and go on.
      s.host.message(MessageIcon::Information, "",
                     std::string("No usable firmware image (") + kFirmwareFileName +
                         ") was found; the firmware step is skipped.");
      return false;
    }
    if (module_firmware_key(reply) == imageKey) return true;
    if (!user_agrees(link, reply)) return false;
    const bool installed = transfer_and_install(link, image->bytes);
    s.host.set_busy(false);
    return installed;
  } catch (const FirmwareStepFailed&) {
    report_failure(link, 0,
                   s.ops.progressState == 609 ? s.text(1102) + " " + kFirmwareFileName : "");
  } catch (const LinkError& error) {
    report_failure(link, error.number(), error.what());
  }
  return false;
}

}  // namespace sonarik
