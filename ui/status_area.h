// The status frame `fra_status`: one status line and the two progress bars (current file and
// overall) with their captions and value texts.
#pragma once

#include <QGroupBox>
#include <array>

class QLabel;
class QProgressBar;

namespace sonarik {

class LanguageTable;

class StatusArea : public QGroupBox {
 public:
  explicit StatusArea(QWidget* parent);

  void apply_captions(const LanguageTable& texts);
  void set_status(const QString& text);
  QString status() const;
  // Bar 1 is the current file's bar, bar 2 the overall one.
  void show_bar(int bar, bool visible);
  void set_value(int bar, double percent);

 private:
  struct Bar {
    QLabel* caption;
    QProgressBar* bar;
    QLabel* value;
  };
  Bar* bar_at(int bar);

  QLabel* status_;
  std::array<Bar, 2> bars_{};
};

}  // namespace sonarik
