// The steps of the configuration image build, in the order the build runs them. Each writes its
// bytes from the settings; a value that does not fit throws ConversionFailed.
#pragma once

#include "core/project.h"
#include "image/image_bytes.h"

namespace sonarik {

// Option bits of CV 4..9 and 470..479.
void write_option_bits(ImageBytes& out);
// CV 10..13 and the stage counts CV 14, 15.
void write_driving_thresholds(ImageBytes& out);
// CV 47 and the second driving sound, CV 94..98.
void write_driving_sound_2(ImageBytes& out);
// Random sounds, CV 100..123.
void write_random_sounds(ImageBytes& out);
// The four switching thresholds of Prop #2..#16.
void write_channel_thresholds(ImageBytes& out);
// Channel inversion CV 142, 148.
void write_channel_inversion(ImageBytes& out);
// Type, brightness and the two option bytes of the 16 switched outputs.
void write_switched_outputs(ImageBytes& out);
// CV 124..127.
void write_effect_autostart_pin(ImageBytes& out);
// CV 198..219; CV 217 counts the WAV player titles of the project's slots.
void write_light_sound_battery(ImageBytes& out, const Project& project);
// CV 260..267.
void write_steering_and_repeats(ImageBytes& out);
// Function numbers of the proportional channels and of the single-channel adapter page.
void write_channel_functions(ImageBytes& out);
// Servos 1, 2, the infrared module's servos 1, 2 and the expansion module's servos 3, 4.
void write_servos(ImageBytes& out);
// Step counts and steps of the two servo sequences.
void write_servo_sequences(ImageBytes& out, const ServoSequence& sequence);

// CV 480..487.
void write_trigger_delays(ImageBytes& out);
// CV 690..701.
void write_expansion_module(ImageBytes& out);
// CV 710..721.
void write_multi_function(ImageBytes& out);
// CV 726..749, with row 6 restored when no picker uses the light switch functions.
void write_light_switch(ImageBytes& out);
// CV 750..789.
void write_throttle_curves(ImageBytes& out);
// CV 790..805.
void write_serial_bus_mapping(ImageBytes& out);
// CV 902..1087.
void write_pads_and_switches(ImageBytes& out);
// CV 1090..1111.
void write_ir_servos_motor_light(ImageBytes& out);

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
