#pragma once
// The texts of the notice strip: the problems of page loads and of the database, and the messages of
// the user's actions.
#include <string>
#include <string_view>

namespace quorvel::Strings::Notice {

// The problem of a database that could not be opened at start, with the error's short text.
std::string databaseUnreadable(std::string_view error);

}  // namespace quorvel::Strings::Notice
