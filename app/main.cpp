// sonarik: the program's window. "sonarik [--home DIR] [PROJECT]" opens PROJECT, or the last
// project; "--screenshot DIR" writes pictures of every page and ends; "--measure-startup" prints
// how long the window took to become usable and ends; "--dark" and "--scale N" show the window as
// a dark theme and a high-density screen would.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QIcon>
#include <QTemporaryFile>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "ui/gui_program.h"
#include "ui/look.h"
#include "ui/main_window.h"
#include "ui/screenshots.h"
#include "ui/window_tour.h"

namespace {

struct AppOptions {
  std::string home;
  std::string screenshotFolder;
  std::string project;
  std::string scale;  // device pixel ratio; empty: the screen's own
  bool measureStartup = false;
  bool showWindows = false;
  bool dark = false;
  bool help = false;
  bool version = false;
  bool valid = true;
};

const char* const kUsage = R"(usage: sonarik [options] [PROJECT]

Opens PROJECT (a .qtx or .plw project file), or the project of the last run.

options:
  --home DIR             program folder: settings and language files
  --screenshot DIR       write a picture of every page and chooser into DIR and end
                         (needs no display)
  --measure-startup      print how long the window took to become usable and end
  --show-windows         open every other window beside the main one, filled as in the
                         pictures, for reviewing them with the desktop's own tools
  --dark                 use a dark palette, as a dark desktop theme does
  --scale N              draw at N device pixels per pixel, as on a high-density screen
  --help                 this text
  --version              the program's version
)";

bool is_scale(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  return end != text.c_str() && *end == '\0' && value >= 1 && value <= 4;
}

AppOptions parse_options(int argc, char** argv) {
  AppOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--home" && hasValue) {
      o.home = argv[++i];
    } else if (a == "--screenshot" && hasValue) {
      o.screenshotFolder = argv[++i];
    } else if (a == "--scale" && hasValue && is_scale(argv[i + 1])) {
      o.scale = argv[++i];
    } else if (a == "--measure-startup") {
      o.measureStartup = true;
    } else if (a == "--show-windows") {
      o.showWindows = true;
    } else if (a == "--dark") {
      o.dark = true;
    } else if (a == "--help") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a.rfind("--", 0) == 0 || !o.project.empty()) {
      o.valid = false;
    } else {
      o.project = a;
    }
  }
  return o;
}

// Pictures are made without a display, on the screen the program is made for (1280 x 800, with
// `scale` times as many device pixels) rather than the small one the offscreen platform assumes,
// so that windows fitting themselves to the screen are seen as a user sees them.
std::unique_ptr<QTemporaryFile> use_offscreen_screen(double scale) {
  auto config = std::make_unique<QTemporaryFile>();
  const QString screen =
      QString(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, "height": %2}]})")
          .arg(std::lround(1280 * scale))
          .arg(std::lround(800 * scale));
  if (!config->open() || config->write(screen.toUtf8()) < 0 || !config->flush()) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return nullptr;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config->fileName().toLocal8Bit());
  return config;
}

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer clock;
  clock.start();
  const AppOptions options = parse_options(argc, argv);
  if (!options.valid) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (options.help || options.version) {
    if (options.help)
      std::fputs(kUsage, stdout);
    else
      std::printf("sonarik %s\n", SONARIK_VERSION);
    return 0;
  }
  const double scale = options.scale.empty() ? 1 : std::strtod(options.scale.c_str(), nullptr);
  std::unique_ptr<QTemporaryFile> screenConfig;
  if (!options.screenshotFolder.empty()) screenConfig = use_offscreen_screen(scale);
  if (!options.scale.empty()) qputenv("QT_SCALE_FACTOR", options.scale.c_str());

  QApplication app(argc, argv);
  QApplication::setApplicationName("sonarik");
  // The desktop entry's name lets the desktop match the window to its menu entry and icon.
  QGuiApplication::setDesktopFileName("org.sonarik.Sonarik");
  QApplication::setWindowIcon(QIcon::fromTheme("org.sonarik.Sonarik"));
  if (options.dark) sonarik::use_dark_palette(app);
  sonarik::GuiProgram program(options.home);
  sonarik::MainWindow window(program.context, program.languageFolder);
  const std::string project = options.project.empty()
                                  ? std::string()
                                  : QFileInfo(QString::fromLocal8Bit(options.project.c_str()))
                                        .absoluteFilePath()
                                        .toStdString();
  // Pictures and start-up measurements are no working session: they keep and offer nothing.
  if (options.screenshotFolder.empty() && !options.measureStartup) {
    window.keep_recovery_in(program.stateFolder);
    window.claim_files_in(program.runtimeFolder);
  }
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
  // Made after the main window, so its windows go before it does.
  std::unique_ptr<sonarik::WindowTour> tour;
  if (options.showWindows) {
    tour = std::make_unique<sonarik::WindowTour>(window, program.context);
    for (const sonarik::WindowTour::Stop& stop : tour->stops()) stop.open();
  }
  return app.exec();
}
