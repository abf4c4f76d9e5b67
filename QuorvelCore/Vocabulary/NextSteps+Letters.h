#pragma once
// The letters each language types, and the tests of a word written with letters that people in a
// market do not type: the advice leaves such words alone, and the local-words feature finds the
// keywords that need a local form with them. Tables built once per process on first use; every
// function is pure and may run on any thread.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuorvelCore/Records/Common/Market.h"

namespace quorvel::NextSteps {

// Closed ranges of code points: whole writing systems.
using Scripts = std::vector<std::pair<char32_t, char32_t>>;

// What one language types beyond the plain letters a to z, which every language types.
struct Letters {
    std::set<char32_t> extra{};
    Scripts scripts{};
    bool operator==(const Letters&) const = default;
};

const Scripts& han();
const Scripts& kana();
const Scripts& hangul();
const Scripts& cyrillic();

// Two-letter language code to its letters; 23 languages. A language without an entry is never judged.
const std::map<std::string, Letters>& letters();

// The word, lower-cased, holds an alphabetic scalar that is neither a to z, nor one of the extra
// letters, nor in one of the scripts. Digits, punctuation and combining marks never count.
bool foreign(std::string_view word, const Letters& letters);

// Foreign to every language of the market: its own language (cut at the first "-"), then those
// spoken in its country. False as soon as one of them has no entry in letters().
bool isForeign(std::string_view word, const Market& market);

}  // namespace quorvel::NextSteps
