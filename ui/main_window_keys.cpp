// The service hot keys. The window sees every key before its controls, so they work whichever
// control has the focus.
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include "core/app_settings.h"
#include "ui/diagnosis_window.h"
#include "ui/main_context.h"
#include "ui/main_window.h"

namespace sonarik {
namespace {

// Alt+0 .. Alt+9: cable speeds for testing modules and adapters beyond the menu's list.
constexpr int kHotKeyBaudRates[10] = {1500000, 115200, 134400, 161280, 201600,
                                      230400,  300000, 460800, 600000, 900000};

}  // namespace

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    if (widget && widget->window() == this && handle_hot_key(key->key(), key->modifiers()))
      return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::handle_hot_key(int key, Qt::KeyboardModifiers modifiers) {
  const Qt::KeyboardModifiers plain = modifiers & ~Qt::KeypadModifier;
  // F12 opens the diagnosis with the module test, as the workshop's test bench uses it.
  if (plain == Qt::NoModifier && key == Qt::Key_F12) {
    if (!busy()) open_diagnosis(DiagnosisSource::Cable, true);
    return true;
  }
  if (plain == Qt::NoModifier && key == Qt::Key_F10) {
    if (!busy()) upload_project();
    return true;
  }
  if (plain == Qt::NoModifier && key == Qt::Key_F11) {
    if (!busy()) label_and_write_card();
    return true;
  }
  if (plain != Qt::AltModifier) return false;
  Session& s = context_.session;
  if (key == Qt::Key_B) {
    baudHotKeysUnlocked_ = true;
    s.host.set_status("Baudrate: " + std::to_string(s.settings.baudRate));
    return true;
  }
  if (key >= Qt::Key_0 && key <= Qt::Key_9 && baudHotKeysUnlocked_) {
    set_baud_rate_from_hot_key(key - Qt::Key_0);
    return true;
  }
  return false;
}

void MainWindow::set_baud_rate_from_hot_key(int digit) {
  Session& s = context_.session;
  s.settings.baudRate = kHotKeyBaudRates[digit];
  write_baud_rate(s.settings);
  show_setting_marks(menus_, s.settings);
  s.host.set_status("Baudrate: " + std::to_string(s.settings.baudRate));
}

}  // namespace sonarik
