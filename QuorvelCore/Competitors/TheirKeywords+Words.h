#pragma once
// The words of an app's name or subtitle as keyword material: the parts between punctuation and
// symbols, whether a word is long enough to be a keyword, and the little words never taken as one.
#include <unicode/umachine.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::TheirKeywords {

// Whether the code point is punctuation or a symbol (Unicode's P and S categories).
bool isPunctuationOrSymbol(UChar32 c);

// The text cut at every punctuation or symbol character, except that an apostrophe (U+0027), a right
// single quotation mark (U+2019) or a hyphen-minus between two letters stays inside its word; each part
// trimmed of white space, empty parts dropped, in order.
std::vector<std::string> parts(std::string_view text);

// At least 3 letters or digits, or at least 2 when the text holds an ideograph, a kana (U+3040 to
// U+30FF) or a Hangul syllable (U+AC00 to U+D7AF).
bool isLongEnough(std::string_view text);

// Words never taken as keywords (English, French, German, Spanish, Italian and Portuguese), as folded
// lower-case keys.
const std::set<std::string>& littleWords();

}  // namespace quorvel::TheirKeywords
