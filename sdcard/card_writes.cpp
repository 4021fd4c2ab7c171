#include "sdcard/card_writes.h"

#include <algorithm>

#include "core/atomic_file.h"
#include "core/file_io.h"
#include "core/paths.h"
#include "core/text.h"

namespace sonarik {
namespace {

constexpr int kWritesAfterNo = 50;
constexpr int kNoFormatText = 1104;
// A damaged counter must not overflow; any count this high asks the question anyway.
constexpr double kCountLimit = 1'000'000;

bool format_wanted(Session& session) {
  const std::string question = session.text(260) + "\n" + session.text(261) + "\n" +
                               session.text(262) + "\n\n" + session.text(263);
  return session.host.message(MessageIcon::Question, "", question, MessageButtons::YesNo) ==
         Answer::Yes;
}

}  // namespace

CardCount count_card_writes(Session& session, const std::string& cardRoot,
                            const CardFormatter& format) {
  const std::string path = with_trailing_separator(cardRoot) + kWriteCounterName;
  std::string text;
  read_file_bytes(path, text);
  int count = static_cast<int>(std::clamp(number_rule(text), -kCountLimit, kCountLimit));
  if (count >= kWritesBeforeFormat) {
    const bool wanted = format_wanted(session);
    // The freshly formatted card holds no counter: the write that fills it again counts as its
    // first.
    if (wanted && format && format()) return CardCount::Formatted;
    if (wanted && !format) {
      // A plain folder has no format: the user hears so, and the agreed fresh start is counted.
      session.host.message(MessageIcon::Warning, "", session.text(kNoFormatText) + cardRoot);
      count = 0;
    } else {
      count -= kWritesAfterNo;
    }
  }
  write_file_atomically(path, std::to_string(count + 1) + "\r\n");
  return CardCount::Counted;
}

}  // namespace sonarik
