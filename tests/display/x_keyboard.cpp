#include "tests/display/x_keyboard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace sonarik::testing {

struct XKeyboard::Connection {
  Display* display = XOpenDisplay(nullptr);
};

namespace {

void send(Display* display, KeySym symbol, bool down) {
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), down ? True : False, CurrentTime);
}

}  // namespace

XKeyboard::XKeyboard() : connection_(new Connection) {}

XKeyboard::~XKeyboard() {
  if (connection_->display) XCloseDisplay(connection_->display);
  delete connection_;
}

bool XKeyboard::usable() const {
  int event = 0, error = 0, major = 0, minor = 0;
  return connection_->display &&
         XTestQueryExtension(connection_->display, &event, &error, &major, &minor);
}

void XKeyboard::tap(const char* keysymName, bool control) {
  Display* d = connection_->display;
  const KeySym key = XStringToKeysym(keysymName);
  if (control) send(d, XStringToKeysym("Control_L"), true);
  send(d, key, true);
  send(d, key, false);
  if (control) send(d, XStringToKeysym("Control_L"), false);
}

void XKeyboard::type(const std::string& text) {
  // A printable ASCII character's key symbol is its code.
  for (const char c : text) {
    send(connection_->display, static_cast<KeySym>(static_cast<unsigned char>(c)), true);
    send(connection_->display, static_cast<KeySym>(static_cast<unsigned char>(c)), false);
  }
}

void XKeyboard::sync() {
  XSync(connection_->display, False);
}

unsigned long XKeyboard::focus_window() {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(connection_->display, &focus, &revert);
  return focus;
}

}  // namespace sonarik::testing
