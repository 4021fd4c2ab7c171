// Where the columns of the sound list lie, shared by the rows and the rotated headings above
// them so that every heading stands over its column.
#pragma once

class QFontMetrics;

namespace sonarik {

struct SoundColumns {
  int rowHeight = 24;
  int labelX = 0, labelWidth = 0;
  int fileX = 0, fileWidth = 0;
  int buttonWidth = 0, openX = 0, deleteX = 0, playX = 0;
  int cellWidth = 0;  // one check box or option
  bool modes = false;
  int modeX = 0, outputX = 0, sequenceX = 0;
  int lengthX = 0, lengthWidth = 0;
  int waveX = 0, waveWidth = 0;  // the sound's small waveform
  int volumeX = 0, volumeWidth = 0;
  int width = 0;

  int mode_x(int mode /*1..4*/) const { return modeX + (mode - 1) * cellWidth; }
  int output_x(int output /*1..16*/) const;
  int sequence_x(int box /*1..4*/) const { return sequenceX + (box - 1) * cellWidth; }
};

// `labelWidth` fits the longest role label of the page; the file box takes what is left of
// `width`, but never less than a readable minimum.
SoundColumns sound_columns(const QFontMetrics& metrics, int labelWidth, bool modes, int width);

}  // namespace sonarik
