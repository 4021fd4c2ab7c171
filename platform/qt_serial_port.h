// The serial port of the cable, on QSerialPort. It works with or without a running event loop:
// every wait is a bounded waitFor... call, so the command-line tool needs no loop.
#pragma once

#include <QSerialPort>

#include "link/serial_port.h"

namespace sonarik {

class QtSerialPort : public SerialPort {
 public:
  bool open(const std::string& device) override;
  bool open_denied() const override { return denied_; }
  void close() override;
  bool is_open() const override;
  size_t bytes_waiting() override;
  bool wait_for_bytes(double seconds) override;
  std::string read_all() override;
  bool write(std::string_view bytes) override;
  void discard_input() override;
  SpeedChange set_speed(int32_t baud) override;

 private:
  QSerialPort port_;
  int32_t baud_ = 115200;
  bool denied_ = false;
};

}  // namespace sonarik
