#pragma once
// Texts of the keyword page.
#include <string>

namespace quorvel::Strings::Keyword {

// The badge "new" ("new" is a C++ keyword, hence the name).
std::string newLabel();
std::string appStoreOnly();

}  // namespace quorvel::Strings::Keyword
