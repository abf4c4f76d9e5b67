/*
 * Judges a word in two steps: a lookup in one merged word list, then a test of its characters and
 * length. The list is built on first use and shared by every later call.
 */
#include "QuorvelCore/AI/NextSteps+Words.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <utility>
#include <vector>

#include "QuorvelCore/AI/Proposer.h"
#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/ICUText.h"
#include "QuorvelCore/Listings/ListingRules.h"

namespace quorvel::NextSteps {

namespace {

bool inRanges(char32_t c, const std::vector<std::pair<char32_t, char32_t>>& ranges) {
    for (const auto& [low, high] : ranges)
        if (c >= low && c <= high)
            return true;
    return false;
}

const std::vector<std::pair<char32_t, char32_t>> cjk = {
    {0x1100, 0x11FF}, {0x3040, 0x30FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF},
    {0xAC00, 0xD7AF}, {0xF900, 0xFAFF}, {0xFF66, 0xFF9F},
};

}  // namespace

const std::set<std::string>& notSearchWords() {
    static const std::set<std::string> words = [] {
        std::set<std::string> all = {
            // our own
            "app",  "apps", "pro", "lite", "plus", "premium", "new", "simple",
            "easy", "your", "the", "for",  "and",  "with",    "all", "one",
        };
        // the proposer's stop words and the listing rules' claim words
        all.insert(Proposer::stopWords().begin(), Proposer::stopWords().end());
        all.insert(ListingRules::claimWords().begin(), ListingRules::claimWords().end());
        return all;
    }();
    return words;
}

// The lookup is exact and the list is lower case, so the word must come in lower case: "App" would
// not match the "app" entry.
bool isSearchWord(std::string_view word) {
    if (word.empty() || notSearchWords().contains(std::string(word)))
        return false;
    const icu::UnicodeString u = unicode(word);
    bool digitsOnly = true;
    bool spaceless = false;
    // Steps by code point, so a surrogate pair is read as one character.
    for (int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1)) {
        const UChar32 c = u.char32At(i);
        // The mask covers every Unicode number category, so "2024" and "½" count as digits only,
        // while the letters of "mp3" clear the flag.
        digitsOnly = digitsOnly && (U_GET_GC_MASK(c) & U_GC_N_MASK) != 0;
        spaceless = spaceless || inRanges(static_cast<char32_t>(c), cjk);
    }
    if (digitsOnly)
        return false;
    const int64_t characters = Graphemes::count(word);
    // One character from the cjk ranges puts the whole word under the 2 to 6 rule: two Han
    // characters pass, the two letters of "tv" do not.
    return spaceless ? characters >= 2 && characters <= 6 : characters >= 3;
}

}  // namespace quorvel::NextSteps
