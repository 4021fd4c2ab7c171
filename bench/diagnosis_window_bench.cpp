// The diagnosis window polling the module emulator, which lets every byte take its time on the
// wire at 115200 baud: how many frames per second the window shows, and the longest time its
// event loop could not run while it polled. Seconds of real waiting, so it is its own executable
// and no test: build/bin/sonarik_diagnosis_bench [seconds].
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <string>

#include "tests/support/emulator_process.h"
#include "tests/support/temp_folder.h"
#include "ui/diagnosis_window.h"
#include "ui/gui_program.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

  sonarik::testing::TempFolder home;
  sonarik::testing::EmulatorProcess emulator;
  sonarik::GuiProgram program(home.path());
  sonarik::MainWindow main(program.context, program.languageFolder);
  main.start();
  program.settings.serialDevice = emulator.device();
  sonarik::DiagnosisWindow& window = main.diagnosis_window();

  // A zero timer runs whenever the event loop gets its turn; the gaps between its runs are the
  // times the loop was held.
  QElapsedTimer clock;
  double longestGapMs = 0;
  qint64 last = 0;
  QTimer probe;
  probe.setInterval(0);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    if (last > 0) longestGapMs = std::max(longestGapMs, static_cast<double>(now - last) / 1e6);
    last = now;
  });

  window.open(sonarik::DiagnosisSource::Cable, false);
  // The first frames come after the port settled; count from the first one on.
  QElapsedTimer wait;
  wait.start();
  while (window.frames_shown() == 0 && wait.elapsed() < 5000) QApplication::processEvents();
  const int firstFrames = window.frames_shown();
  clock.start();
  probe.start();
  // A loop of its own: quitting the application would ask the windows to close, which the
  // diagnosis window refuses while a poll waits.
  QEventLoop measuring;
  QTimer::singleShot(seconds * 1000, &measuring, &QEventLoop::quit);
  measuring.exec();
  probe.stop();
  const double elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  const int frames = window.frames_shown() - firstFrames;
  window.close();
  QElapsedTimer closing;
  closing.start();
  while (window.isVisible() && closing.elapsed() < 2000) QApplication::processEvents();

  std::printf("diagnosis at 115200 baud with wire time: %d frames in %.2f s = %.1f frames/s\n",
              frames, elapsed, frames / elapsed);
  std::printf("longest time the event loop was held while polling: %.1f ms\n", longestGapMs);
  std::printf("timeouts %d, bad replies %d\n", window.poll().timeout_count(),
              window.poll().bad_reply_count());
  return emulator.stop() == 0 ? 0 : 1;
}
