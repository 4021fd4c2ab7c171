#include "ui/sound_columns.h"

#include <QFontMetrics>
#include <algorithm>

namespace sonarik {
namespace {

constexpr int kGap = 6;  // between groups of columns
constexpr int kMinFileWidth = 140;
constexpr int kOutputsPerBlock = 4;  // outputs come in blocks of four for the eye
constexpr int kBlockGap = 3;

}  // namespace

int SoundColumns::output_x(int output) const {
  return outputX + (output - 1) * cellWidth + (output - 1) / kOutputsPerBlock * kBlockGap;
}

SoundColumns sound_columns(const QFontMetrics& metrics, int labelWidth, bool modes, int width) {
  SoundColumns c;
  c.rowHeight = std::max(24, metrics.height() + 10);
  c.buttonWidth = c.rowHeight;
  c.cellWidth = std::max(19, metrics.height() + 3);
  c.lengthWidth = metrics.horizontalAdvance("00:00,000") + 12;
  c.volumeWidth = metrics.horizontalAdvance("0000") + 16;
  c.waveWidth = 3 * c.rowHeight;
  c.modes = modes;
  const int outputsWidth = 16 * c.cellWidth + 3 * kBlockGap;
  const int fixed = labelWidth + kGap + 3 * c.buttonWidth + kGap +
                    (modes ? 4 * c.cellWidth + kGap : 0) + outputsWidth + kGap + 4 * c.cellWidth +
                    kGap + c.lengthWidth + kGap + c.waveWidth + kGap + c.volumeWidth + kGap;
  c.labelX = kGap;
  c.labelWidth = labelWidth;
  c.fileX = c.labelX + labelWidth + kGap;
  c.fileWidth = std::max(kMinFileWidth, width - fixed - kGap);
  c.openX = c.fileX + c.fileWidth + 2;
  c.deleteX = c.openX + c.buttonWidth;
  c.playX = c.deleteX + c.buttonWidth;
  c.modeX = c.playX + c.buttonWidth + kGap;
  c.outputX = c.modeX + (modes ? 4 * c.cellWidth + kGap : 0);
  c.sequenceX = c.outputX + outputsWidth + kGap;
  c.lengthX = c.sequenceX + 4 * c.cellWidth + kGap;
  c.waveX = c.lengthX + c.lengthWidth + kGap;
  c.volumeX = c.waveX + c.waveWidth + kGap;
  c.width = c.volumeX + c.volumeWidth + kGap;
  return c;
}

}  // namespace sonarik
