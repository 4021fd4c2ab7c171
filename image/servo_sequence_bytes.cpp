// The two servo sequences in the configuration image: every step of both, whatever the step
// count, so the module finds defined values beyond the last step too.
#include "image/config_steps.h"
#include "image/sequence_images.h"

namespace sonarik {
namespace {

struct SequenceBytes {
  int countCv;
  int firstPositionCv;  // step k at firstPositionCv + 2k
  int firstSpeedCv;     // step k at firstSpeedCv + k
  ServoColumn position;
  ServoColumn speed;
};
constexpr SequenceBytes kSequences[] = {{401, 408, 449, kServo1Position, kServo1Speed},
                                        {402, 428, 459, kServo2Position, kServo2Speed}};

}  // namespace

void write_servo_sequences(ImageBytes& out, const ServoSequence& sequence) {
  for (const SequenceBytes& s : kSequences) {
    out.copy(s.countCv);
    for (int k = 1; k <= kServoSteps; ++k) {
      const auto& step = sequence[k - 1];
      const int positionCv = s.firstPositionCv + 2 * k;
      const auto position = servo_position_word(step[s.position]);
      if (!position) throw ConversionFailed{kOverflowError, positionCv};
      out.put_word(positionCv, *position);
      const auto speed = servo_speed_byte(step[s.speed]);
      if (!speed) throw ConversionFailed{kOverflowError, s.firstSpeedCv + k};
      out.put(s.firstSpeedCv + k, *speed);
    }
  }
}

}  // namespace sonarik
