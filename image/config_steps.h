// The steps of the configuration image build, in the order the build runs them. Each writes its
// bytes from the settings; a value that does not fit throws ConversionFailed.
#pragma once

#include "core/project.h"
#include "image/image_bytes.h"

namespace sonarik {

// The stage counts CV 14, 15 (CV 10..13 are copied). and the stage counts CV 14, 15.
void write_driving_thresholds(ImageBytes& out);
// CV 47 and the second driving sound's conversions.
void write_driving_sound_2(ImageBytes& out);
// The random sounds' times, CV 108..123.
void write_random_sounds(ImageBytes& out);
// The four switching thresholds of Prop #2..#16.
void write_channel_thresholds(ImageBytes& out);
// CV 124..127.
void write_effect_autostart_pin(ImageBytes& out);
// The converted light, sound and battery settings; CV 217 counts the WAV player titles of the
// project's slots.
void write_light_sound_battery(ImageBytes& out, const Project& project);
// Servos 1, 2, the infrared module's servos 1, 2 and the expansion module's servos 3, 4.
void write_servos(ImageBytes& out);
// Step counts and steps of the two servo sequences.
void write_servo_sequences(ImageBytes& out, const ServoSequence& sequence);

// CV 480..487.
void write_trigger_delays(ImageBytes& out);
// The expansion module's outputs, CV 700, 701.
void write_expansion_module(ImageBytes& out);
// CV 726..749, with row 6 restored when no picker uses the light switch functions.
void write_light_switch(ImageBytes& out);
// CV 750..789.
void write_throttle_curves(ImageBytes& out);
// The infrared module's servos 3, 4.
void write_ir_servos_3_4(ImageBytes& out);

// Multiswitch positions, timing, re-ordering, type codes and latching masks (CV 50..90,
// 350..400).
void write_multiswitches(ImageBytes& out);
// Multiswitch types run by the module as a single-channel adapter.
void apply_adapter_conversion(ImageBytes& out);

// The output mask and flag word of every sound slot.
void write_sound_slot_words(ImageBytes& out, const Project& project);
// CV 217: the highest WAV player title with a file.
int wav_player_title_count(const Project& project);
// CV 488..503: 1 for each channel no fixed role takes.
void write_channel_use_flags(ImageBytes& out);

}  // namespace sonarik
