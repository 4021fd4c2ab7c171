#include "ui/drive_info.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>

namespace sonarik {
namespace {

// The kernel marks card readers and USB sticks removable on the whole disk, not on its
// partitions; SD slots (mmcblk) report 0 although their cards come and go.
bool is_removable_device(const QString& device) {
  if (!device.startsWith("/dev/")) return false;
  const QString name = QFileInfo(device).canonicalFilePath().mid(5);
  if (name.isEmpty()) return false;
  if (name.startsWith("mmcblk")) return true;
  QString block = QFileInfo("/sys/class/block/" + name).canonicalFilePath();
  if (block.isEmpty()) return false;
  if (QFile::exists(block + "/partition")) block = QFileInfo(block).path();
  QFile flag(block + "/removable");
  return flag.open(QIODevice::ReadOnly) && flag.read(1) == "1";
}

QString clean_root(const std::string& root) {
  return QDir::cleanPath(QString::fromStdString(root));
}

}  // namespace

DriveInfo read_drive_info(const std::string& root) {
  DriveInfo info;
  if (root.empty()) return info;
  const QStorageInfo storage(clean_root(root));
  if (!storage.isValid() || !storage.isReady() || storage.rootPath() != clean_root(root))
    return info;
  info.removable = is_removable_device(QString::fromUtf8(storage.device()));
  info.label = storage.name().toStdString();
  info.size = static_cast<double>(std::max<qint64>(storage.bytesTotal(), 0));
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

}  // namespace sonarik
