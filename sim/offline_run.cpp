#include "sim/offline_run.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/atomic_file.h"

namespace sonarik {
namespace {

constexpr size_t kTickFrames = Mixer::kOutputRate / 100;

}  // namespace

void apply_script_event(SoundSimulation& simulation, const ScriptEvent& event) {
  using Action = ScriptEvent::Action;
  const SimulationState& s = simulation.state();
  switch (event.action) {
    case Action::Sound1:
      if (s.sound1On != event.on) simulation.toggle_sound1();
      break;
    case Action::Sound2:
      if (s.sound2On != event.on) simulation.toggle_sound2();
      break;
    case Action::Throttle:
      simulation.move_slider1(event.value);
      break;
    case Action::Throttle2:
      simulation.move_slider2(event.value);
      break;
    case Action::Press:
      simulation.press(event.value);
      break;
    case Action::Release:
      simulation.release(event.value);
      break;
    case Action::Key:
      if (event.on) {
        simulation.press(event.value);
      } else {
        simulation.release(event.value);
      }
      break;
    case Action::End:
      break;
  }
}

namespace {

// libsndfile writes into memory here, so the finished bytes can replace the target in one step.
struct MemoryFile {
  std::string bytes;
  sf_count_t position = 0;
};

sf_count_t memory_length(void* user) {
  return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

sf_count_t memory_seek(sf_count_t offset, int whence, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const sf_count_t base = whence == SEEK_CUR   ? f->position
                          : whence == SEEK_END ? static_cast<sf_count_t>(f->bytes.size())
                                               : 0;
  f->position = std::max<sf_count_t>(0, base + offset);
  return f->position;
}

sf_count_t memory_read(void* data, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const sf_count_t available =
      std::max<sf_count_t>(0, static_cast<sf_count_t>(f->bytes.size()) - f->position);
  const sf_count_t n = std::min(count, available);
  std::memcpy(data, f->bytes.data() + f->position, static_cast<size_t>(n));
  f->position += n;
  return n;
}

sf_count_t memory_write(const void* data, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const size_t end = static_cast<size_t>(f->position + count);
  if (f->bytes.size() < end) f->bytes.resize(end);
  std::memcpy(f->bytes.data() + f->position, data, static_cast<size_t>(count));
  f->position += count;
  return count;
}

sf_count_t memory_tell(void* user) {
  return static_cast<MemoryFile*>(user)->position;
}

}  // namespace

std::vector<int16_t> run_simulation_script(SoundSimulation& simulation, Mixer& mixer,
                                           const std::vector<ScriptEvent>& events) {
  double endSeconds = events.empty() ? 0 : events.back().seconds + kRunOnSeconds;
  for (const ScriptEvent& e : events)
    if (e.action == ScriptEvent::Action::End) {
      endSeconds = e.seconds;
      break;
    }
  const auto ticks = static_cast<size_t>(std::llround(endSeconds / kTickSeconds));
  std::vector<int16_t> samples(ticks * kTickFrames);
  size_t next = 0;
  for (size_t tick = 0; tick < ticks; ++tick) {
    const double now = static_cast<double>(tick) * kTickSeconds;
    simulation.set_seconds(now);
    // Events are taken at the first tick at or after their time.
    while (next < events.size() && events[next].seconds <= now + 1e-9)
      apply_script_event(simulation, events[next++]);
    simulation.tick();
    mixer.render(samples.data() + tick * kTickFrames, kTickFrames);
  }
  return samples;
}

std::error_code write_wav_file(const std::string& path, const std::vector<int16_t>& samples) {
  MemoryFile memory;
  SF_VIRTUAL_IO io{memory_length, memory_seek, memory_read, memory_write, memory_tell};
  SF_INFO info{};
  info.samplerate = Mixer::kOutputRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &memory);
  if (!file) return std::make_error_code(std::errc::io_error);
  const auto frames = static_cast<sf_count_t>(samples.size());
  const bool written = sf_writef_short(file, samples.data(), frames) == frames;
  sf_close(file);
  if (!written) return std::make_error_code(std::errc::io_error);
  return write_file_atomically(path, memory.bytes);
}

}  // namespace sonarik
