// Page 6 of the main tab strip: the configuration picture `pic_konfig_1` with its own tab strip
// `xts_konfig`. The editors of each configuration tab live on its pages.
#pragma once

#include <QWidget>

class QTabWidget;

namespace sonarik {

class LanguageTable;

class ConfigPage : public QWidget {
 public:
  static constexpr int kTabCount = 13;

  explicit ConfigPage(QWidget* parent);

  void apply_captions(const LanguageTable& texts);
  QTabWidget* tabs() const { return tabs_; }
  // The page of configuration tab `index` (0..12), where its editors go.
  QWidget* tab_page(int index) const;

 private:
  QTabWidget* tabs_;
};

}  // namespace sonarik
