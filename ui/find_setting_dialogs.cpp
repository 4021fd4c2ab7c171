#include "ui/find_setting_dialogs.h"

#include <QFontMetrics>
#include <QScreen>
#include <QStringList>
#include <algorithm>

#include "core/language_table.h"
#include "ui/qt_text.h"

namespace sonarik {
namespace {

enum Text {
  kFindTitle = 1534,
  kFindPrompt = 1535,
  kChoosePrompt = 1537,
};

std::unique_ptr<QInputDialog> titled_box(const LanguageTable& texts, int prompt, QWidget* parent) {
  auto box = std::make_unique<QInputDialog>(parent);
  box->setObjectName(prompt == kFindPrompt ? "frm_find_setting" : "frm_find_setting_choice");
  box->setWindowTitle(qt(texts.text(kFindTitle)));
  box->setLabelText(qt(texts.text(prompt)));
  return box;
}

}  // namespace

std::unique_ptr<QInputDialog> find_query_dialog(const LanguageTable& texts, QWidget* parent) {
  auto box = titled_box(texts, kFindPrompt, parent);
  box->setInputMode(QInputDialog::TextInput);
  return box;
}

std::unique_ptr<QInputDialog> find_choice_dialog(const LanguageTable& texts,
                                                 const std::vector<SettingMatch>& matches,
                                                 QWidget* parent) {
  auto box = titled_box(texts, kChoosePrompt, parent);
  QStringList entries;
  for (const SettingMatch& m : matches)
    entries << qt(m.setting + "  " + m.caption + "  (" + m.path + ")");
  box->setComboBoxItems(entries);
  box->setComboBoxEditable(false);
  // A list, not a drop-down: the matches and their tab paths are read before one is chosen.
  box->setOption(QInputDialog::UseListViewForComboBoxItems);
  // Wide enough for the longest entry, within the screen.
  const QFontMetrics metrics(box->font());
  int widest = 0;
  for (const QString& entry : entries) widest = std::max(widest, metrics.horizontalAdvance(entry));
  const QRect screen = (parent ? parent->screen() : box->screen())->availableGeometry();
  constexpr int kFrameAndScrollBar = 80;
  box->resize(std::min(widest + kFrameAndScrollBar, screen.width() * 9 / 10),
              std::min(420, screen.height() * 8 / 10));
  return box;
}

}  // namespace sonarik
