#include "sim/mixer.h"

#include <algorithm>
#include <cmath>

namespace sonarik {
namespace {

void ramp_gain(Mixer::Voice& v, float target) {
  v.gainTarget = target;
  v.gainRampLeft = Mixer::kRampFrames;
  v.gainIncrement = (target - v.gain) / Mixer::kRampFrames;
}

float gain_of(int hundredthsDb) {
  if (hundredthsDb <= Mixer::kSilence) return 0;
  return static_cast<float>(std::pow(10.0, std::min(hundredthsDb, 0) / 2000.0));
}

// Adds up to `frames` samples of the voice to `mix` with linear interpolation between neighbours.
// Returns false when the voice has ended: a single pass reached its end, or a fade reached silence.
bool render_voice(Mixer::Voice& v, float* mix, size_t frames, bool fading) {
  const float* s = v.sound->samples.data();
  const size_t length = v.sound->samples.size();
  if (length == 0) return false;
  const double end = static_cast<double>(length);
  for (size_t i = 0; i < frames; ++i) {
    const size_t index = static_cast<size_t>(v.position);
    const float fraction = static_cast<float>(v.position - static_cast<double>(index));
    const float a = s[index];
    const float b = index + 1 < length ? s[index + 1] : (v.loop ? s[0] : a);
    mix[i] += (a + (b - a) * fraction) * v.gain;
    if (v.gainRampLeft > 0) {
      v.gain += v.gainIncrement;
      if (--v.gainRampLeft == 0) {
        v.gain = v.gainTarget;
        if (fading) return false;
      }
    }
    if (v.stepRampLeft > 0) {
      v.step += v.stepIncrement;
      if (--v.stepRampLeft == 0) v.step = v.stepTarget;
    }
    v.position += v.step;
    if (v.position >= end) {
      if (!v.loop) return false;
      v.position = std::fmod(v.position, end);
    }
  }
  return true;
}

}  // namespace

int Mixer::add_voice(std::shared_ptr<const SoundData> sound) {
  std::lock_guard lock(mutex_);
  Voice v;
  v.rate = sound->rate;
  v.step = v.stepTarget = static_cast<double>(sound->rate) / kOutputRate;
  v.sound = std::move(sound);
  voices_.push_back(std::move(v));
  return static_cast<int>(voices_.size()) - 1;
}

void Mixer::fade_out_copy(const Voice& voice) {
  Voice copy = voice;
  ramp_gain(copy, 0);
  fading_.push_back(std::move(copy));
}

void Mixer::play(int voice, bool loop) {
  std::lock_guard lock(mutex_);
  Voice& v = voices_.at(voice);
  v.loop = loop;
  if (v.playing) return;
  v.playing = true;
  v.gain = 0;
  v.step = v.stepTarget;
  v.stepRampLeft = 0;
  ramp_gain(v, v.volume);
}

void Mixer::stop(int voice) {
  std::lock_guard lock(mutex_);
  Voice& v = voices_.at(voice);
  if (!v.playing) return;
  fade_out_copy(v);
  v.playing = false;
}

void Mixer::rewind(int voice) {
  std::lock_guard lock(mutex_);
  Voice& v = voices_.at(voice);
  if (v.playing) {
    fade_out_copy(v);
    v.gain = 0;
    ramp_gain(v, v.volume);
  }
  v.position = 0;
}

void Mixer::set_volume(int voice, int hundredthsDb) {
  std::lock_guard lock(mutex_);
  Voice& v = voices_.at(voice);
  v.volume = gain_of(hundredthsDb);
  if (v.playing) {
    ramp_gain(v, v.volume);
  } else {
    v.gain = v.gainTarget = v.volume;
  }
}

void Mixer::set_rate(int voice, int samplesPerSecond) {
  std::lock_guard lock(mutex_);
  Voice& v = voices_.at(voice);
  v.rate = std::max(samplesPerSecond, 1);
  v.stepTarget = static_cast<double>(v.rate) / kOutputRate;
  if (!v.playing) {
    v.step = v.stepTarget;
    return;
  }
  v.stepRampLeft = kRampFrames;
  v.stepIncrement = (v.stepTarget - v.step) / kRampFrames;
}

int Mixer::rate(int voice) const {
  std::lock_guard lock(mutex_);
  return voices_.at(voice).rate;
}

bool Mixer::is_playing(int voice) const {
  std::lock_guard lock(mutex_);
  return voices_.at(voice).playing;
}

bool Mixer::is_looping(int voice) const {
  std::lock_guard lock(mutex_);
  return voices_.at(voice).loop;
}

void Mixer::render(int16_t* out, size_t frames) {
  std::lock_guard lock(mutex_);
  mix_.assign(frames, 0.0f);
  for (Voice& v : voices_) {
    if (!v.playing) continue;
    if (!render_voice(v, mix_.data(), frames, false)) {
      // A single pass that ended starts from the beginning when it is played again.
      v.playing = false;
      v.position = 0;
    }
  }
  std::erase_if(fading_, [&](Voice& v) { return !render_voice(v, mix_.data(), frames, true); });
  for (size_t i = 0; i < frames; ++i)
    out[i] = static_cast<int16_t>(std::lrint(std::clamp(mix_[i], -1.0f, 1.0f) * 32767.0f));
}

}  // namespace sonarik
