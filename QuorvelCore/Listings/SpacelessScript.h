#pragma once
// The one test of a script written without spaces, shared by the listing sheet and the to-do rules:
// a word in such a script is found as a substring of a text rather than as one of its words.
#include <string_view>

namespace quorvel {

// Some scalar of the word lies in a script written without spaces (Hangul, kana, Han, half-width
// katakana).
bool inSpacelessScript(std::string_view word);

}  // namespace quorvel
