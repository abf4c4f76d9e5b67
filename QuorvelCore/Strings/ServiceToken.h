#pragma once
// What "quorvel-agent set-service-token" says on the terminal while it keeps the token of the maker's
// services. None of them holds the token.
#include <string>

namespace quorvel::Strings::ServiceToken {

// The prompt on a terminal, where what is typed is not shown.
std::string prompt();
// The token is kept: what it opens.
std::string stored();
// The line held nothing but white space.
std::string blank();
// The line held a space, a control or a non-ASCII character inside it, or was too long for a token.
std::string malformed();
// The input went on after the token's line: a token is one line alone.
std::string moreThanOneLine();
// The secret store refused, with its plain text.
std::string notStored(const std::string& reason);
// Anything after the command: a token is never taken from the command line.
std::string fromInputOnly();
// The command that stores the token, as the user types it in a terminal: the agent beside this
// program, by its full path unless PATH finds it by its name.
std::string command();

}  // namespace quorvel::Strings::ServiceToken
