#include "tests/platform/pulse_null_sink.h"

#include <signal.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "core/file_io.h"

namespace sonarik::testing {
namespace {

constexpr int kStartLimitMilliseconds = 10000;
constexpr int kRecordRate = 44100;

QProcessEnvironment client_environment(const std::string& runtime, const std::string& server) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime));
  env.insert("HOME", QString::fromStdString(runtime));
  env.insert("PULSE_SERVER", QString::fromStdString(server));
  return env;
}

bool run_quietly(const QString& program, const QStringList& arguments,
                 const QProcessEnvironment& env, std::string* output = nullptr) {
  QProcess process;
  process.setProcessEnvironment(env);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  const bool ok = process.waitForStarted(3000) && process.waitForFinished(10000) &&
                  process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  if (output) *output = process.readAll().toStdString();
  return ok;
}

}  // namespace

PulseNullSink::PulseNullSink() {
  const std::string runtime = runtime_.path() + "run";
  std::filesystem::create_directories(runtime);
  server_ = "unix:" + runtime + "/pulse/native";
  const QProcessEnvironment env = client_environment(runtime, server_);
  // -n: no default script, so nothing wants a session bus or hardware; the native protocol's
  // socket and the null sink are all the test needs. As root the daemon warns and runs.
  std::string output;
  if (!run_quietly(
          "pulseaudio",
          {"--daemonize=yes", "--system=false", "--exit-idle-time=-1", "-n", "--use-pid-file=yes",
           "--disallow-module-loading=no", "--load=module-native-protocol-unix",
           QString("--load=module-null-sink sink_name=%1 rate=44100").arg(kSinkName),
           "--log-target=stderr"},
          env, &output)) {
    why_ = "pulseaudio did not start: " + output;
    return;
  }
  QElapsedTimer waited;
  waited.start();
  while (!run_quietly("pactl", {"info"}, env)) {
    if (waited.elapsed() > kStartLimitMilliseconds) {
      why_ = "pulseaudio started but does not answer";
      return;
    }
    QThread::msleep(20);
  }
  run_quietly("pactl", {"set-default-sink", kSinkName}, env);
  qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime));
  qputenv("PULSE_SERVER", QByteArray::fromStdString(server_));
  running_ = true;
}

PulseNullSink::~PulseNullSink() {
  if (recorder_) stop_recording();
  if (running_)
    run_quietly("pulseaudio", {"--kill"}, client_environment(runtime_.path() + "run", server_));
}

void PulseNullSink::freeze(bool frozen) {
  std::string pid;
  if (!read_file_bytes(runtime_.path() + "run/pulse/pid", pid)) return;
  ::kill(static_cast<pid_t>(std::stol(pid)), frozen ? SIGSTOP : SIGCONT);
}

void PulseNullSink::start_recording() {
  recorder_ = std::make_unique<QProcess>();
  recorder_->setProcessEnvironment(client_environment(runtime_.path() + "run", server_));
  recorder_->start("parec", {QString("--device=%1.monitor").arg(kSinkName), "--format=s16le",
                             QString("--rate=%1").arg(kRecordRate), "--channels=1", "--raw",
                             "--latency-msec=20"});
  // Recording has begun when the first samples come; what plays before would be missed.
  if (recorder_->waitForStarted(3000)) recorder_->waitForReadyRead(5000);
}

std::vector<int16_t> PulseNullSink::stop_recording() {
  std::vector<int16_t> samples;
  if (!recorder_) return samples;
  recorder_->terminate();
  if (!recorder_->waitForFinished(3000)) recorder_->kill();
  recorder_->waitForFinished(1000);
  const QByteArray bytes = recorder_->readAllStandardOutput();
  samples.resize(static_cast<size_t>(bytes.size()) / 2);
  std::copy_n(bytes.constData(), samples.size() * 2, reinterpret_cast<char*>(samples.data()));
  recorder_.reset();
  return samples;
}

void use_absent_sound_server() {
  qputenv("PULSE_SERVER", "unix:/nonexistent/sonarik-test/pulse/native");
}

double tone_frequency(const std::vector<int16_t>& samples, size_t from, size_t count) {
  const size_t end = std::min(samples.size(), from + count);
  if (from >= end || peak_level(samples, from, count) < 500) return 0;
  size_t first = 0, last = 0, crossings = 0;
  for (size_t i = from + 1; i < end; ++i)
    if (samples[i - 1] < 0 && samples[i] >= 0) {
      if (crossings++ == 0) first = i;
      last = i;
    }
  if (crossings < 2) return 0;
  return static_cast<double>(crossings - 1) * kRecordRate / static_cast<double>(last - first);
}

int peak_level(const std::vector<int16_t>& samples, size_t from, size_t count) {
  int peak = 0;
  for (size_t i = from; i < std::min(samples.size(), from + count); ++i)
    peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  return peak;
}

std::vector<double> tone_track(const std::vector<int16_t>& samples) {
  std::vector<double> track;
  constexpr size_t kWindow = kRecordRate / 10;
  for (size_t from = 0; from + kWindow <= samples.size(); from += kWindow)
    if (const double f = tone_frequency(samples, from, kWindow)) track.push_back(f);
  return track;
}

void run_for(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

EventLoopWatch::EventLoopWatch() {
  QObject::connect(&timer_, &QTimer::timeout,
                   [this] { longest_ = std::max(longest_, clock_.restart()); });
  clock_.start();
  timer_.start(5);
}

}  // namespace sonarik::testing
