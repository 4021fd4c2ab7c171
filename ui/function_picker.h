// The picker control `cmb_funktion`: shows one function number (or, for an output, its output
// type) by name and looks like a closed drop-down list. A click, or Space, Enter, F4 or
// Alt+Down, asks its owner to open the chooser; the owner sets the number and the name.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace sonarik {

class FunctionPickerControl : public QWidget {
  Q_OBJECT

 public:
  enum class Kind {
    Function,    // main-window picker `uctr_funktion(number)`
    OutputType,  // output type picker `uctr_ausgang(number)`, number 0..15
  };

  FunctionPickerControl(Kind kind, int number, QWidget* parent);

  Kind kind() const { return kind_; }
  int number() const { return number_; }

  int funktion_nr() const { return funktionNr_; }
  void set_funktion_nr(int value) { funktionNr_ = value; }
  const QString& funktion() const { return funktion_; }
  void set_funktion(const QString& name);
  void set_back_color(const QColor& colour);
  const QColor& back_color() const { return back_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  Kind kind_;
  int number_;
  int funktionNr_ = 0;
  QString funktion_;
  QColor back_;
};

// The background of a control pad's picker: each pad's twelve rows fall into four bands of three
// rows (red, green, yellow, blue), so a key's row is found at a glance on the pad. Other pickers
// get an invalid colour and keep the palette's.
QColor control_pad_band_colour(int picker);

}  // namespace sonarik
