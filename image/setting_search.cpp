#include "image/setting_search.h"

#include <cctype>
#include <optional>
#include <sstream>

#include "core/language_table.h"
#include "core/text.h"
#include "image/config_page_table.h"

namespace sonarik {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x80) c = static_cast<char>(std::tolower(c));
  return out;
}

std::string caption_of(const LanguageTable& texts, int caption, std::string_view suffix,
                       int caption2 = -1) {
  std::string text = caption >= 0 ? texts.text(caption) + std::string(suffix) : "";
  if (caption2 >= 0) text += " " + texts.text(caption2);
  return trim(text);
}

// "213" -> {213}; "CV 5.4", "cv5 bit 4", "cv5,4" -> {5, 4}; words -> nothing.
std::optional<std::vector<int>> cv_numbers(std::string query) {
  query = lower(query);
  for (const char* word : {"cv", "bit"}) query = replace_all(query, word, " ");
  for (char& c : query)
    if (c == '.' || c == ',') c = ' ';
  std::istringstream in(query);
  std::vector<int> numbers;
  std::string part;
  while (in >> part) {
    if (part.size() > 5 || part.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
    numbers.push_back(std::stoi(part));
  }
  if (numbers.empty() || numbers.size() > 2) return std::nullopt;
  return numbers;
}

bool matches_numbers(const std::string& setting, const std::vector<int>& numbers) {
  const std::string whole = "CV" + std::to_string(numbers[0]);
  if (numbers.size() == 2) return setting == whole + "." + std::to_string(numbers[1]);
  return setting == whole || setting.rfind(whole + ".", 0) == 0;
}

bool matches_words(const std::string& caption, const std::string& query) {
  const std::string haystack = lower(caption);
  std::istringstream in(lower(query));
  std::string word;
  bool any = false;
  while (in >> word) {
    if (haystack.find(word) == std::string::npos) return false;
    any = true;
  }
  return any;
}

// Every control of the page that edits a setting, in page order, with its caption and the
// caption of its frame.
template <typename Visit>
void for_each_setting(const LanguageTable& texts, Visit visit) {
  const std::vector<PageTab>& tabs = config_page_tabs();
  for (size_t t = 0; t < tabs.size(); ++t) {
    const PageTab& tab = tabs[t];
    const std::string tabCaption =
        tab.caption >= 0 ? caption_of(texts, tab.caption, "") : std::string(tab.fixedCaption);
    for (size_t s = 0; s < tab.subTabs.size(); ++s) {
      const PageSubTab& sub = tab.subTabs[s];
      const std::string subCaption = caption_of(texts, sub.caption, sub.suffix, sub.caption2);
      for (const std::vector<int>& column : sub.columns)
        for (int number : column) {
          const PageFrame* frame = find_page_frame(number);
          if (!frame) continue;
          const std::string frameCaption =
              caption_of(texts, frame->caption, frame->suffix, frame->caption2);
          std::string path = tabCaption;
          for (const std::string* part : {&subCaption, &frameCaption})
            if (!part->empty() && *part != path) path += " > " + *part;
          std::string label;  // the last caption above a control without its own
          for (const PageControl& control : frame->controls) {
            const std::string own = caption_text(texts, control);
            if (control.kind == WidgetKind::Label) {
              if (!own.empty()) label = own;
              continue;
            }
            const auto id = ControlId::parse(object_name(control));
            if (!id) continue;
            const std::string setting = control_setting_name(*id);
            if (setting.empty()) continue;
            const std::string caption = !own.empty() ? own : !label.empty() ? label : frameCaption;
            if (!visit(SettingMatch{*id, setting, caption, path, static_cast<int>(t),
                                    static_cast<int>(s), number},
                       frameCaption))
              return;
          }
        }
    }
  }
}

}  // namespace

std::vector<SettingMatch> find_settings(const LanguageTable& texts, std::string_view query) {
  const auto numbers = cv_numbers(std::string(query));
  std::vector<SettingMatch> found;
  for_each_setting(texts, [&](SettingMatch match, const std::string& frameCaption) {
    const bool hit = numbers
                         ? matches_numbers(match.setting, *numbers)
                         : matches_words(match.caption + " " + frameCaption, std::string(query));
    if (hit) found.push_back(std::move(match));
    return true;
  });
  return found;
}

std::string setting_caption(const LanguageTable& texts, const ControlId& control) {
  std::string caption;
  for_each_setting(texts, [&](const SettingMatch& match, const std::string&) {
    if (match.control == control) caption = match.caption;
    return caption.empty();
  });
  if (!caption.empty() && caption.back() == ':') caption.pop_back();  // a label's colon
  return caption;
}

}  // namespace sonarik
