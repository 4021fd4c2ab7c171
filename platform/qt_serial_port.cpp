#include "platform/qt_serial_port.h"

#include <QDeadlineTimer>
#include <algorithm>
#include <cmath>

namespace sonarik {
namespace {

constexpr int32_t kLineSpeed = 115200;
// Time the driver gets to take written bytes beyond their own time on the wire.
constexpr double kWriteSlack = 1.0;

int milliseconds(double seconds) {
  return static_cast<int>(std::ceil(std::clamp(seconds, 0.0, 3600.0) * 1000));
}

}  // namespace

bool QtSerialPort::open(const std::string& device) {
  if (port_.isOpen()) port_.close();
  port_.setPortName(QString::fromStdString(device));
  denied_ = false;
  if (!port_.open(QIODevice::ReadWrite)) {
    denied_ = port_.error() == QSerialPort::PermissionError;
    return false;
  }
  baud_ = kLineSpeed;
  const bool set = port_.setBaudRate(kLineSpeed) && port_.setDataBits(QSerialPort::Data8) &&
                   port_.setParity(QSerialPort::NoParity) &&
                   port_.setStopBits(QSerialPort::OneStop) &&
                   port_.setFlowControl(QSerialPort::NoFlowControl);
  if (!set) port_.close();
  return set;
}

void QtSerialPort::close() {
  if (port_.isOpen()) port_.close();
}

bool QtSerialPort::is_open() const {
  return port_.isOpen();
}

size_t QtSerialPort::bytes_waiting() {
  if (!port_.isOpen()) return 0;
  // Without an event loop nothing moves bytes from the driver into the buffer but this call.
  port_.waitForReadyRead(0);
  return static_cast<size_t>(port_.bytesAvailable());
}

bool QtSerialPort::wait_for_bytes(double seconds) {
  if (!port_.isOpen()) return false;
  if (port_.bytesAvailable() > 0) return true;
  return port_.waitForReadyRead(milliseconds(seconds)) || port_.bytesAvailable() > 0;
}

std::string QtSerialPort::read_all() {
  const QByteArray bytes = port_.readAll();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

bool QtSerialPort::write(std::string_view bytes) {
  if (!port_.isOpen()) return false;
  if (port_.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
      static_cast<qint64>(bytes.size()))
    return false;
  // Bounded by the bytes' own time on the wire, so a stuck device cannot hold us.
  const double wire = static_cast<double>(bytes.size()) * 10 / std::max(baud_, 1);
  QDeadlineTimer deadline(milliseconds(wire + kWriteSlack));
  while (port_.bytesToWrite() > 0 && !deadline.hasExpired())
    if (!port_.waitForBytesWritten(static_cast<int>(std::max<qint64>(1, deadline.remainingTime()))))
      break;
  return port_.bytesToWrite() == 0;
}

void QtSerialPort::discard_input() {
  if (!port_.isOpen()) return;
  port_.waitForReadyRead(0);
  port_.readAll();
  port_.clear(QSerialPort::Input);
}

SpeedChange QtSerialPort::set_speed(int32_t baud) {
  if (port_.setBaudRate(baud)) {
    baud_ = baud;
    return SpeedChange::Changed;
  }
  return port_.error() == QSerialPort::ResourceError ? SpeedChange::StateUnreadable
                                                     : SpeedChange::Refused;
}

}  // namespace sonarik
