#include "ui/config_page.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "core/language_table.h"
#include "ui/qt_text.h"
#include "ui/tab_colours.h"

namespace sonarik {
namespace {

// Text number of each tab's caption; -1 marks the one fixed caption.
constexpr int kTabTexts[ConfigPage::kTabCount] = {24,  222, 29,  27,  -1,  25, 28,
                                                  358, 706, 223, 380, 630, 728};

}  // namespace

ConfigPage::ConfigPage(QWidget* parent) : QWidget(parent) {
  setObjectName("pic_konfig_1");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("xts_konfig");
  tabs_->setUsesScrollButtons(true);
  for (int i = 0; i < kTabCount; ++i) {
    auto* page = new QWidget(tabs_);
    page->setObjectName(QString("pic_konfig_tab(%1)").arg(i));
    tabs_->addTab(page, QString());
  }
  use_tab_colours(tabs_);
  layout->addWidget(tabs_);
}

void ConfigPage::apply_captions(const LanguageTable& texts) {
  for (int i = 0; i < kTabCount; ++i)
    tabs_->setTabText(i, kTabTexts[i] < 0 ? QString("S-BUS/SUMD") : qt(texts.text(kTabTexts[i])));
}

QWidget* ConfigPage::tab_page(int index) const {
  return tabs_->widget(index);
}

}  // namespace sonarik
