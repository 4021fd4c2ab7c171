// sonarik: the program's window. "sonarik [--home DIR] [PROJECT]" opens PROJECT, or the last
// project; "--screenshot DIR" writes pictures of every page and ends; "--measure-startup" prints
// how long the window took to become usable and ends.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <string>

#include "ui/gui_program.h"
#include "ui/main_window.h"
#include "ui/screenshots.h"

namespace {

struct AppOptions {
  std::string home;
  std::string screenshotFolder;
  std::string project;
  bool measureStartup = false;
  bool valid = true;
};

AppOptions parse_options(int argc, char** argv) {
  AppOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--home" && hasValue) {
      o.home = argv[++i];
    } else if (a == "--screenshot" && hasValue) {
      o.screenshotFolder = argv[++i];
    } else if (a == "--measure-startup") {
      o.measureStartup = true;
    } else if (a.rfind("--", 0) == 0 || !o.project.empty()) {
      o.valid = false;
    } else {
      o.project = a;
    }
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer clock;
  clock.start();
  const AppOptions options = parse_options(argc, argv);
  if (!options.valid) {
    std::fprintf(stderr,
                 "usage: sonarik [--home DIR] [--screenshot DIR] [--measure-startup] [PROJECT]\n");
    return 2;
  }
  // Pictures are made without a display, whatever the desktop is.
  if (!options.screenshotFolder.empty()) qputenv("QT_QPA_PLATFORM", "offscreen");

  QApplication app(argc, argv);
  QApplication::setApplicationName("sonarik");
  sonarik::GuiProgram program(options.home);
  sonarik::MainWindow window(program.context, program.languageFolder);
  const std::string project = options.project.empty()
                                  ? std::string()
                                  : QFileInfo(QString::fromLocal8Bit(options.project.c_str()))
                                        .absoluteFilePath()
                                        .toStdString();
  window.start(project);

  if (options.measureStartup) {
    QCoreApplication::processEvents();
    std::printf("start-up to a usable window: %.0f ms\n",
                static_cast<double>(clock.nsecsElapsed()) / 1e6);
    return 0;
  }
  if (!options.screenshotFolder.empty()) {
    const int written =
        sonarik::write_screenshots(window, program.context, options.screenshotFolder);
    std::printf("%d pictures written to %s\n", written, options.screenshotFolder.c_str());
    return written > 0 ? 0 : 1;
  }
  return app.exec();
}
