// The write counter on the card: cards written very often get slow, and a fresh format helps.
#pragma once

#include <functional>
#include <string>

#include "core/session.h"

namespace sonarik {

inline constexpr const char* kWriteCounterName = "defrag.cfg";
inline constexpr int kWritesBeforeFormat = 100;

// Formats the card; true when the card is now empty and formatted.
using CardFormatter = std::function<bool()>;

enum class CardCount { Counted, Formatted };

// Counts one write in defrag.cfg. From the 100th write on the user is asked to format the card:
// "Yes" formats it, which empties it, counter included; "No" asks again after 50 more writes.
// Without a formatter (a card given as a plain folder) the question is asked all the same, and
// "Yes" is told that the folder cannot be formatted and starts the count again. Never reports an
// error: a card that cannot take the counter counts from 0
// again.
CardCount count_card_writes(Session& session, const std::string& cardRoot,
                            const CardFormatter& format);

}  // namespace sonarik
