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
class QDialogButtonBox;
class QGridLayout;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QScrollArea;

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

  // As large as the options need, within the screen. When the groups' places make the window
  // wider than the screen, the groups are set in as many columns as the width holds, so nothing is
  // cut and nothing scrolls sideways; a screen too low for them scrolls them up and down.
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
  // Sets the groups, in the order they were added, into columns no wider than `width` together.
  void set_in_columns(int width);

  const char* optionName_;
  const char* frameName_;
  QGridLayout* frames_;
  QButtonGroup* buttons_;
  QPushButton* ok_;
  QPushButton* cancel_;
  std::map<int, QRadioButton*> options_;
  std::map<int, QGroupBox*> groups_;
  std::vector<QGroupBox*> addedOrder_;
  std::vector<QWidget*> columns_;  // the columns of set_in_columns; empty: the groups' own places
  QScrollArea* scroll_;
  QDialogButtonBox* buttonBox_;
  int remembered_ = 0;
};

}  // namespace sonarik
