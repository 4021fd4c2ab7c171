#include "ui/sound_row.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>

#include "core/language_table.h"
#include "image/sound_list_rules.h"
#include "ui/accessible_names.h"
#include "ui/qt_text.h"
#include "ui/sound_columns.h"
#include "ui/sound_row_icons.h"
#include "ui/waveform_thumb.h"

namespace sonarik {
namespace {

constexpr int kSoundFileText = 1848;
constexpr int kWaveformText = 1840;

QString indexed(const char* name, int index) {
  return QString("%1(%2)").arg(name).arg(index);
}

QToolButton* row_button(QWidget* parent, const char* name, int index, const QIcon& icon) {
  auto* button = new QToolButton(parent);
  button->setObjectName(indexed(name, index));
  button->setIcon(icon);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::StrongFocus);
  return button;
}

// A check box or option centred in its column.
void place_cell(QWidget* cell, int x, int width, int rowHeight) {
  const QSize size = cell->sizeHint();
  cell->setGeometry(x + (width - size.width()) / 2, (rowHeight - size.height()) / 2, size.width(),
                    size.height());
}

}  // namespace

SoundRow::SoundRow(int index, QWidget* parent) : QWidget(parent), index_(index) {
  setObjectName(indexed("pic_sound", index));
  setAttribute(Qt::WA_Hover);
  label = new QLabel(this);
  label->setObjectName(indexed("lab_beschreibung", index));
  file = new QLineEdit(this);
  file->setObjectName(indexed("txt_filename", index));
  open = row_button(this, "cmd_open", index, open_sound_icon());
  remove = row_button(this, "cmd_delete", index, remove_sound_icon());
  play = row_button(this, "cmd_play", index, play_sound_icon());
  modeGroup = new QButtonGroup(this);
  for (int n = 0; n < 4; ++n) {
    modes[n] = new QRadioButton(this);
    modes[n]->setObjectName(indexed(QString("opt_mode%1").arg(n + 1).toLatin1(), index));
    modeGroup->addButton(modes[n], n);
  }
  for (int n = 0; n < 16; ++n) {
    outputs[n] = new QCheckBox(this);
    outputs[n]->setObjectName(indexed(QString("chk_ausgang%1").arg(n + 1).toLatin1(), index));
  }
  for (int n = 0; n < 4; ++n) {
    sequences[n] = new QCheckBox(this);
    sequences[n]->setObjectName(indexed(QString("chk_sequenz%1").arg(n + 1).toLatin1(), index));
  }
  length = new QLabel(this);
  length->setObjectName(indexed("lab_laenge", index));
  length->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  waveform = new WaveformThumb(index, this);
  volume = new QLineEdit("100", this);
  volume->setObjectName(indexed("txt_volume", index));
  volume->setAlignment(Qt::AlignRight);
  // Only digits reach the box; the range is checked when the box is left.
  volume->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), volume));
}

void SoundRow::place(const SoundColumns& c) {
  const int h = c.rowHeight;
  const int boxHeight = std::min(h - 2, file->sizeHint().height());
  const int boxY = (h - boxHeight) / 2;
  resize(c.width, h);
  label->setGeometry(c.labelX, 0, c.labelWidth, h);
  file->setGeometry(c.fileX, boxY, c.fileWidth, boxHeight);
  open->setGeometry(c.openX, 1, c.buttonWidth, h - 2);
  remove->setGeometry(c.deleteX, 1, c.buttonWidth, h - 2);
  play->setGeometry(c.playX, 1, c.buttonWidth, h - 2);
  for (int n = 0; n < 4; ++n) place_cell(modes[n], c.mode_x(n + 1), c.cellWidth, h);
  for (int n = 0; n < 16; ++n) place_cell(outputs[n], c.output_x(n + 1), c.cellWidth, h);
  for (int n = 0; n < 4; ++n) place_cell(sequences[n], c.sequence_x(n + 1), c.cellWidth, h);
  length->setGeometry(c.lengthX, 0, c.lengthWidth, h);
  waveform->setGeometry(c.waveX, boxY, c.waveWidth, boxHeight);
  volume->setGeometry(c.volumeX, boxY, c.volumeWidth, boxHeight);
}

void SoundRow::name_controls(const QString& role, const LanguageTable& texts) {
  const QString slot = spoken_caption(role) + ": ";
  const auto name = [&slot](QWidget* control, const std::string& column) {
    name_control(*control, slot + qt(column));
  };
  name(file, texts.text(kSoundFileText));
  name(open, texts.text(366));
  name(remove, texts.text(367));
  name(play, texts.text(368));
  name(waveform, texts.text(kWaveformText));
  name(volume, volume_heading(texts));
  for (int n = 0; n < 4; ++n) name(modes[n], mode_heading(texts, n + 1));
  for (int n = 0; n < 16; ++n) name(outputs[n], output_heading(texts, n + 1));
  for (int n = 0; n < 4; ++n) name(sequences[n], sequence_heading(texts, n + 1));
}

void SoundRow::set_colours(const SoundRowColours& colours) {
  QPalette rowPalette = parentWidget()->palette();
  QPalette boxPalette = rowPalette;
  if (colours.panel) {
    const Rgb& c = *colours.panel;
    rowPalette.setColor(QPalette::Window, QColor(c.red, c.green, c.blue));
    rowPalette.setColor(QPalette::WindowText, Qt::black);
  }
  if (colours.boxes) {
    const Rgb& c = *colours.boxes;
    boxPalette.setColor(QPalette::Base, QColor(c.red, c.green, c.blue));
    boxPalette.setColor(QPalette::Text, Qt::black);
  }
  setAutoFillBackground(colours.panel.has_value());
  setPalette(rowPalette);
  file->setPalette(boxPalette);
  volume->setPalette(boxPalette);
}

}  // namespace sonarik
