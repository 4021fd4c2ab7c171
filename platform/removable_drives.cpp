#include "platform/removable_drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>
#include <algorithm>

namespace sonarik {
namespace {

// The label a freshly formatted card gets, the one the module's tools expect.
constexpr const char* kCardLabel = "QTX-1";

// The whole disk a partition belongs to, as its /sys/class/block entry.
QString block_entry(const QString& device) {
  if (!device.startsWith("/dev/")) return {};
  const QString name = QFileInfo(device).canonicalFilePath().mid(5);
  if (name.isEmpty()) return {};
  QString block = QFileInfo("/sys/class/block/" + name).canonicalFilePath();
  if (block.isEmpty()) return {};
  if (QFile::exists(block + "/partition")) block = QFileInfo(block).path();
  return block;
}

// The kernel marks card readers and USB sticks removable on the whole disk, not on its
// partitions; SD slots (mmcblk) report 0 although their cards come and go, and some USB readers
// report 0 too, so a disk on the USB bus counts as well.
bool is_removable_device(const QString& device) {
  if (QFileInfo(device).canonicalFilePath().startsWith("/dev/mmcblk")) return true;
  const QString block = block_entry(device);
  if (block.isEmpty()) return false;
  QFile flag(block + "/removable");
  if (flag.open(QIODevice::ReadOnly) && flag.read(1) == "1") return true;
  return block.contains("/usb");
}

QString clean_root(const std::string& root) {
  return QDir::cleanPath(QString::fromStdString(root));
}

// The block device of the removable drive mounted exactly at `root`; empty otherwise.
QString removable_device_at(const std::string& root) {
  const DriveInfo info = read_drive_info(root);
  return info.removable ? QString::fromStdString(info.device) : QString();
}

bool confirmed(Session& session, const std::string& question) {
  return session.host.message(MessageIcon::Question, "", question, MessageButtons::YesNo) ==
         Answer::Yes;
}

// Runs a system tool with an argument list: a label or device name never reaches a shell.
bool run_tool(Session& session, const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  const bool ran = process.waitForStarted() && process.waitForFinished(-1) &&
                   process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  if (!ran) {
    const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    session.host.message(
        MessageIcon::Critical, "",
        (program + ": " + (output.isEmpty() ? process.errorString() : output)).toStdString());
  }
  return ran;
}

bool refuse_not_removable(Session& session, const std::string& root) {
  session.host.message(MessageIcon::Critical, "", root + ": not a removable drive");
  return false;
}

}  // namespace

DriveInfo read_drive_info(const std::string& root) {
  DriveInfo info;
  if (root.empty()) return info;
  const QStorageInfo storage(clean_root(root));
  if (!storage.isValid() || !storage.isReady() || storage.rootPath() != clean_root(root))
    return info;
  info.device = QString::fromUtf8(storage.device()).toStdString();
  info.removable = is_removable_device(QString::fromStdString(info.device));
  info.label = storage.name().toStdString();
  info.size = static_cast<double>(std::max<qint64>(storage.bytesTotal(), 0));
  info.fileSystem = QString::fromUtf8(storage.fileSystemType()).toStdString();
  return info;
}

std::vector<std::string> removable_drive_roots() {
  std::vector<std::string> roots;
  for (const QStorageInfo& storage : QStorageInfo::mountedVolumes())
    if (storage.isValid() && storage.isReady() &&
        is_removable_device(QString::fromUtf8(storage.device())))
      roots.push_back(storage.rootPath().toStdString());
  std::sort(roots.begin(), roots.end());
  return roots;
}

bool set_card_label(Session& session, const std::string& root, const std::string& label) {
  const QString device = removable_device_at(root);
  if (device.isEmpty()) return refuse_not_removable(session, root);
  if (!confirmed(session, "Set the volume label of " + device.toStdString() + " (" + root +
                              ") to \"" + label + "\"?"))
    return false;
  return run_tool(session, "fatlabel", {device, QString::fromStdString(label)});
}

bool format_card(Session& session, const std::string& root) {
  const QString device = removable_device_at(root);
  if (device.isEmpty()) return refuse_not_removable(session, root);
  if (!confirmed(session, "Format " + device.toStdString() + " (" + root +
                              ")? Everything on it will be erased."))
    return false;
  // The device must not be mounted while it is formatted; udisks lets the user do both without
  // being root, as the desktop's own file manager does.
  return run_tool(session, "udisksctl", {"unmount", "--block-device", device}) &&
         run_tool(session, "mkfs.vfat", {"-n", kCardLabel, device}) &&
         run_tool(session, "udisksctl", {"mount", "--block-device", device});
}

}  // namespace sonarik
