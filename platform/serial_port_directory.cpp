#include "platform/serial_port_directory.h"

#include <QSerialPortInfo>
#include <algorithm>
#include <tuple>

namespace sonarik {
namespace {

struct Found {
  bool usb;
  std::string device;
  std::string description;
};

bool is_usb(const QSerialPortInfo& info) {
  const QString name = info.portName();
  return info.hasVendorIdentifier() || name.startsWith("ttyUSB") || name.startsWith("ttyACM") ||
         name.startsWith("cu.usb");
}

std::vector<Found> sorted_devices() {
  std::vector<Found> found;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
    found.push_back(
        {is_usb(info), info.systemLocation().toStdString(), info.description().toStdString()});
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return std::tuple(!a.usb, a.device) < std::tuple(!b.usb, b.device);
  });
  return found;
}

}  // namespace

#ifdef Q_OS_WIN
std::string SerialPortDirectory::device(int number) {
  return number >= 1 && number <= kHighestPortNumber ? "COM" + std::to_string(number) : "";
}

std::vector<PortEntry> SerialPortDirectory::present() {
  std::vector<PortEntry> ports;
  for (const Found& f : sorted_devices())
    for (int n = 1; n <= kHighestPortNumber; ++n)
      if (f.device == device(n) || f.device == "\\\\.\\" + device(n))
        ports.push_back({n, device(n), f.description});
  std::sort(ports.begin(), ports.end(),
            [](const PortEntry& a, const PortEntry& b) { return a.number < b.number; });
  return ports;
}
#else
std::string SerialPortDirectory::device(int number) {
  const std::vector<Found> found = sorted_devices();
  if (number < 1 || number > kHighestPortNumber || static_cast<size_t>(number) > found.size())
    return {};
  return found[static_cast<size_t>(number) - 1].device;
}

std::vector<PortEntry> SerialPortDirectory::present() {
  std::vector<PortEntry> ports;
  const std::vector<Found> found = sorted_devices();
  for (size_t i = 0; i < found.size() && i < static_cast<size_t>(kHighestPortNumber); ++i)
    ports.push_back({static_cast<int>(i) + 1, found[i].device, found[i].description});
  return ports;
}
#endif

}  // namespace sonarik
