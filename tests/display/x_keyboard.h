// Keys typed through the X server's test extension, as a keyboard types them: the server sends
// them to the window that has the focus. Kept apart from Qt and GoogleTest, whose names the X
// headers' macros would clash with.
#pragma once

#include <string>

namespace sonarik::testing {

class XKeyboard {
 public:
  XKeyboard();  // on the display named by DISPLAY
  ~XKeyboard();
  XKeyboard(const XKeyboard&) = delete;
  XKeyboard& operator=(const XKeyboard&) = delete;

  // The display is open and has the test extension.
  bool usable() const;
  // Presses and releases the key of that key symbol name ("Tab", "space", "o"), with Control
  // held when `control`.
  void tap(const char* keysymName, bool control = false);
  // Types plain ASCII text, one key after the other.
  void type(const std::string& text);
  // Returns once the server has taken every key sent so far.
  void sync();
  // The X window that has the input focus now, as the server sees it: a window Qt already calls
  // active can still be waiting for the focus the window manager hands over.
  unsigned long focus_window();

 private:
  struct Connection;
  Connection* connection_;
};

}  // namespace sonarik::testing
