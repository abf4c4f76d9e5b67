#pragma once
// Whether bytes are well-formed UTF-8: the one check for the builders and readers that must refuse
// any other text rather than repair it.
#include <string>
#include <string_view>

namespace quorvel {

// True when every byte belongs to a well-formed UTF-8 sequence (no overlong forms, surrogates or
// code points past U+10FFFF); false too for a text longer than ICU can walk.
bool isValidUTF8(std::string_view text);

// The text with each ill-formed sequence (its longest well-formed beginning, at least one byte)
// replaced by U+FFFD; well-formed text comes back unchanged.
std::string repairedUTF8(std::string_view text);

}  // namespace quorvel
