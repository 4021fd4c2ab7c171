// lang/used_texts: the language text numbers the program uses, one a line; "#" starts a comment.
#pragma once

#include <string>
#include <vector>

namespace sonarik::testing {

// The numbers of the list in `bytes`, in file order; a line that is no number fails the test.
std::vector<int> parse_used_texts(const std::string& bytes);

}  // namespace sonarik::testing
