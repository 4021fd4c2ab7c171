#include "sdcard/project_transfer.h"

#include "link/configuration_transfer.h"
#include "link/firmware_update.h"
#include "sdcard/sound_export.h"

namespace sonarik {

bool rs232_send_project(CableLink& link, Project& project,
                        const std::optional<FirmwareImage>& firmware,
                        std::vector<int>* sentSounds) {
  OperationContext& ops = link.ops();
  ops.transferFailed = false;
  const SoundExportResult sounds = export_sounds(project, link);
  if (sentSounds) *sentSounds = sounds.converted;
  if (!sounds.completed) return false;
  project.soundsChanged = false;
  rs232_send_configuration(link, project);
  if (ops.transferFailed) return false;
  rs232_firmware_update(link, firmware);
  return !ops.transferFailed;
}

}  // namespace sonarik
