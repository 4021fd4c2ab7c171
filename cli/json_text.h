// A text as a JSON string: quotes, backslashes and control characters escaped; UTF-8 passes.
#pragma once

#include <string>
#include <string_view>

namespace sonarik {

std::string json_quoted(std::string_view text);

}  // namespace sonarik
