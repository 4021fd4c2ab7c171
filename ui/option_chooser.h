// What the function chooser and the output type chooser share: numbered options in framed
// groups, one of them selected (painted light green), OK to take it, and the close box or
// Cancel to keep the number the caller put in.
#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace sonarik {

class OptionChooser : public QDialog {
 public:
  // `optionName` is the control array of the options ("opt_funktion"), `frameName` that of the
  // frames ("fra_funktionsauswahl").
  OptionChooser(const char* optionName, const char* frameName, QWidget* parent);

  // Adds frame `frame` at (row, column) of the frame grid with its options in `columns` columns.
  QGroupBox* add_group(int frame, const std::vector<int>& numbers, int columns, int row, int column,
                       int rowSpan = 1, int columnSpan = 1);
  QGroupBox* group(int frame) const;

  void set_option_caption(int number, const QString& caption, const QString& toolTip);
  void set_enabled_options(const std::function<bool(int)>& enabled);
  void set_button_captions(const QString& ok, const QString& cancel);
  QRadioButton* option(int number) const;

  // As large as the options need, within the screen; a small screen scrolls them.
  void fit_to_content();
  // Selects `current` (or nothing, for a number not offered) as the number to return.
  void preset(int current);
  // Shows the window modally. The chosen number, or `current` when it was closed without OK.
  int run(int current);
  // Selects an option as a click on it does.
  void select(int number);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void option_clicked(QAbstractButton* button);

  const char* optionName_;
  const char* frameName_;
  QGridLayout* frames_;
  QButtonGroup* buttons_;
  QPushButton* ok_;
  QPushButton* cancel_;
  std::map<int, QRadioButton*> options_;
  std::map<int, QGroupBox*> groups_;
  int remembered_ = 0;
};

}  // namespace sonarik
