// How long sending a sound set over the cable takes, as the user is told before it starts.
#pragma once

#include <cstdint>
#include <string>

namespace sonarik {

// Minutes for sending `sampleCount` samples (2 bytes each) at the cable speed `baud`.
double sound_transfer_minutes(int64_t sampleCount, int32_t baud);

// "m:ss": the whole minutes and the seconds of the rest, two digits.
std::string minutes_seconds_text(double minutes);

}  // namespace sonarik
