#pragma once
// Well-formed UTF-8: the one check for the builders and readers that must refuse any other text, and
// the one repair for the readers that take outside bytes as they come.
#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel {

// True when every byte belongs to a well-formed UTF-8 sequence (no overlong forms, surrogates or
// code points past U+10FFFF); false too for a text longer than ICU can walk.
bool isValidUTF8(std::string_view text);

// The sequence that begins at byte `at` (below the size): a whole code point and its length, or,
// when the bytes there are ill-formed, the length of their maximal ill-formed subpart (at least one
// byte), which a repair replaces with one U+FFFD. The allowed bytes follow Unicode's table of
// well-formed UTF-8.
struct UTF8Sequence {
    size_t length = 1;
    bool whole = false;
    char32_t value = 0;  // when whole
};
UTF8Sequence utf8SequenceAt(std::string_view bytes, size_t at);

// The bytes with each maximal ill-formed subpart replaced by one U+FFFD, as ICU and web browsers read
// them; well-formed text comes back unchanged.
std::string repairedUTF8(std::string_view bytes);

// Appends the code point (at most U+10FFFF, not a surrogate) as UTF-8.
void appendUTF8(std::string& out, char32_t c);

}  // namespace quorvel
