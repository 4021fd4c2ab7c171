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

bool confirmed(Session& session, int question, const std::string& device, const std::string& root) {
  return session.host.message(MessageIcon::Question, "",
                              session.text(question) + "\n" + device + " (" + root + ")",
                              MessageButtons::YesNo) == Answer::Yes;
}

struct ToolRun {
  bool ok = false;
  std::string output;  // what the tool said, or why it did not run
};

// Runs a system tool with an argument list: a label or device name never reaches a shell.
// The event loop runs while the tool works: a format takes a while and the window stays drawn.
ToolRun run_tool(Host& host, const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  const bool started = process.waitForStarted();
  while (started && process.state() != QProcess::NotRunning && !process.waitForFinished(20))
    host.pump();
  const bool ran =
      started && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
  return {ran,
          (program + ": " + (output.isEmpty() ? process.errorString() : output)).toStdString()};
}

bool report(Session& session, const ToolRun& run) {
  if (!run.ok) session.host.message(MessageIcon::Critical, "", run.output);
  return run.ok;
}

// A text as a GVariant string literal for gdbus: quoted, with quotes and backslashes escaped, so
// a label is always one string argument and never more of the call.
QString gvariant_string(const QString& text) {
  QString quoted = text;
  quoted.replace("\\", "\\\\").replace("'", "\\'");
  return "'" + quoted + "'";
}

// The udisks object of a block device: the desktop's disk service acts for the user at the
// machine, so formatting and labelling a card need no root.
QString udisks_object(const QString& device) {
  return "/org/freedesktop/UDisks2/block_devices/" +
         QFileInfo(QFileInfo(device).canonicalFilePath()).fileName();
}

// Through udisks when it runs; else straight with the FAT tool, which works for root and for a
// user allowed to write the device. Both failing tells both reasons.
bool udisks_or_tool(Session& session, const QStringList& udisksCall, const QString& tool,
                    const QStringList& toolArguments) {
  const ToolRun viaUdisks =
      run_tool(session.host, "gdbus",
               QStringList{"call", "--system", "--dest", "org.freedesktop.UDisks2"} + udisksCall);
  if (viaUdisks.ok) return true;
  ToolRun direct = run_tool(session.host, tool, toolArguments);
  if (!direct.ok) direct.output = viaUdisks.output + "\n" + direct.output;
  return report(session, direct);
}

bool refuse_not_removable(Session& session, const std::string& root) {
  session.host.message(MessageIcon::Critical, "", session.text(1755) + "\n" + root);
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
  if (!confirmed(session, 1757, device.toStdString(), root)) return false;
  return set_fat_label(session, device.toStdString(), label);
}

bool format_card(Session& session, const std::string& root) {
  const QString device = removable_device_at(root);
  if (device.isEmpty()) return refuse_not_removable(session, root);
  if (!confirmed(session, 1756, device.toStdString(), root)) return false;
  // The card must not be mounted while it is formatted; udisks unmounts and mounts it for the
  // user, as the desktop's own file manager does.
  run_tool(session.host, "udisksctl", {"unmount", "--block-device", device});
  if (!format_fat_volume(session, device.toStdString(), kCardLabel)) return false;
  return report(session, run_tool(session.host, "udisksctl", {"mount", "--block-device", device}));
}

bool format_fat_volume(Session& session, const std::string& device, const std::string& label) {
  const QString dev = QString::fromStdString(device);
  const QString name = QString::fromStdString(label);
  return udisks_or_tool(
      session,
      {"--object-path", udisks_object(dev), "--method", "org.freedesktop.UDisks2.Block.Format",
       "vfat", "{'label': <" + gvariant_string(name) + ">}"},
      "mkfs.vfat", {"-n", name, dev});
}

bool set_fat_label(Session& session, const std::string& device, const std::string& label) {
  const QString dev = QString::fromStdString(device);
  const QString name = QString::fromStdString(label);
  return udisks_or_tool(
      session,
      {"--object-path", udisks_object(dev), "--method",
       "org.freedesktop.UDisks2.Filesystem.SetLabel", gvariant_string(name), "{}"},
      "fatlabel", {dev, name});
}

}  // namespace sonarik
