#include "sdcard/card_files.h"

#include <cerrno>
#include <system_error>

#include "core/file_batch.h"
#include "core/file_failure.h"
#include "core/file_io.h"
#include "core/paths.h"
#include "image/module_images.h"
#include "link/firmware_image.h"

namespace sonarik {
namespace {

constexpr int kVolumeCv = 210;
// config.cfg 31-33, a_seq.cfg 34-36, f_seq.cfg 37-39.
constexpr int kFirstImageFileState = 31;
constexpr size_t kVolumeOffset = 4;
constexpr size_t kSettingsSize = 6;
const std::string kNoKey(5, ' ');

bool fail(Session& session, const std::error_code& error) {
  report_file_failure(session, error);
  session.host.set_status({});
  session.ops.transferFailed = true;
  return false;
}

// Only bytes 4 and 5 belong to us; the rest of the file is the module's. A missing or short file
// is padded with zero bytes.
std::string patched_card_settings(const std::string& cardRoot, char volumeByte) {
  std::string bytes;
  read_file_bytes(cardRoot + kCardSettingsName, bytes);
  if (bytes.size() < kSettingsSize) bytes.resize(kSettingsSize, '\0');
  bytes[kVolumeOffset] = volumeByte;
  bytes[kVolumeOffset + 1] = 1;
  return bytes;
}

// A card file too short to hold a key is treated as no firmware at all.
std::string card_firmware_key(const std::string& cardRoot) {
  std::string bytes;
  if (!read_file_bytes(cardRoot + kFirmwareFileName, bytes)) return kNoKey;
  const std::string key = firmware_key(bytes);
  return key.empty() ? kNoKey : key;
}

void tell_firmware_replaced(Session& session) {
  session.host.notice(MessageIcon::Critical, "",
                      session.text(452) + "\n\n" + session.text(453) + "\n" + session.text(454) +
                          "\n\n" + session.text(455) + "\n\n" + session.text(456));
}

}  // namespace

bool write_card_files(Project& project, Session& session, const std::string& card,
                      const std::string& firmware) {
  const std::string cardRoot = with_trailing_separator(card);
  OperationContext& ops = session.ops;
  ops.progressState = 30;
  // All files of this step reach the card together, each whole or not at all; a file that
  // already holds its new bytes is not written again.
  FileBatch batch;
  session.host.set_busy(true);
  const auto images = stage_module_images(project, session, cardRoot, batch, kFirstImageFileState);
  session.host.set_busy(false);
  if (!images) {
    ops.transferFailed = true;
    return false;
  }
  // The volume byte is the one of the image being written, so both files always agree.
  ops.progressState = 40;
  const std::string& config = images->files[0].second;
  if (config.size() <= static_cast<size_t>(kVolumeCv))
    return fail(session, std::make_error_code(std::errc::io_error));
  if (std::error_code error = batch.stage_bytes(cardRoot + kCardSettingsName,
                                                patched_card_settings(cardRoot, config[kVolumeCv])))
    return fail(session, error);

  ops.progressState = 41;
  const std::string key = firmware_key(firmware);
  const std::string cardKey = card_firmware_key(cardRoot);
  const bool replace = !key.empty() && key != cardKey;
  if (replace) {
    if (std::error_code error = batch.stage_bytes(cardRoot + kFirmwareFileName, firmware))
      return fail(session, error);
  }
  if (std::error_code error = batch.commit()) return fail(session, error);
  ops.progressState = 42;
  if (replace && cardKey != kNoKey) tell_firmware_replaced(session);
  ops.progressState = 43;
  return true;
}

}  // namespace sonarik
