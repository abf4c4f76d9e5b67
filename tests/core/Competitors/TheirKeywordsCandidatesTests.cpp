// Which terms a competitor keyword run offers: the words and pairs of a name, and the merged,
// de-duplicated, limited list of candidates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/Competitors/TheirKeywords+Candidates.h"

namespace quorvel::TheirKeywords {
namespace {

using Texts = std::vector<std::string>;

// Each row gives a name with its expected words and pairs. A pair needs two neighbours inside one
// part, so in "Sleep Sounds for Baby" the dropped "for" leaves sounds and baby unpaired, and the
// colon and dash cut in the same way. "Für" is dropped by its form without the accent, while
// "café" keeps its accent in the result. No-break and ideographic spaces separate words just as a
// plain space does.
TEST(TheirKeywordsWords, PairsNeverSpanALittleWordOrAPart) {
    struct Case {
        std::optional<std::string> text;
        Texts words;
        Texts pairs;
    } cases[] = {
        {"Sleep Sounds for Baby", {"sleep", "sounds", "baby"}, {"sleep sounds"}},
        {"Jump-Rope Pro", {"jump-rope"}, {}},
        {"Café Für Dich", {"café", "dich"}, {}},
        {"Calm: Sleep & Meditation", {"calm", "sleep", "meditation"}, {}},
        {"Day One - Journal Diary", {"day", "journal", "diary"}, {"journal diary"}},
        {"Sleep\u00a0Sounds Baby", {"sleep", "sounds", "baby"}, {"sleep sounds", "sounds baby"}},
        {"\u5bb6\u8a08\u7c3f\u3000\u30de\u30cd\u30fc",
         {"\u5bb6\u8a08\u7c3f", "\u30de\u30cd\u30fc"},
         {"\u5bb6\u8a08\u7c3f \u30de\u30cd\u30fc"}},
        {std::nullopt, {}, {}},
    };
    for (const Case& c : cases) {
        const Words got = words(c.text);
        EXPECT_EQ(got.words, c.words) << c.text.value_or("(none)");
        EXPECT_EQ(got.pairs, c.pairs) << c.text.value_or("(none)");
    }
}

// Joins term and source as "sleep/name", so one list comparison checks order, spelling and source
// together.
std::vector<std::string> terms(const std::vector<Candidate>& candidates) {
    Texts out;
    for (const Candidate& c : candidates)
        out.push_back(c.term + "/" + std::string(storedValue(c.source)));
    return out;
}

// "sleep  sounds" and the name's own pair share one key; the measured term comes first and takes
// it, offered with a single space. "rain sounds" from the subtitle still precedes the single words
// of the name, and "sounds" is credited to the name because the subtitle comes later.
TEST(TheirKeywordsCandidates, PairsBeforeWordsAndTheEarliestSourceWins) {
    const auto got = candidates("Sleep Sounds", std::string("Rain sounds"), {"sleep  sounds", "white noise"},
                                {}, {}, {}, 60);
    EXPECT_EQ(terms(got), (Texts{"sleep sounds/measured", "white noise/measured", "rain sounds/subtitle",
                                 "sleep/name", "sounds/name", "rain/subtitle"}));
}

// With an empty name and no subtitle, only the suggestion lists are left. They give one term each
// per round: aa1, bb1, cc1, then aa2. "calm: sleep" is passed over without ending its list, so cc3
// still follows.
TEST(TheirKeywordsCandidates, SuggestionsComeInTurnsWithoutTitles) {
    const auto got =
        candidates("", std::nullopt, {}, {{"aa1", "aa2"}, {"bb1"}}, {{"cc1", "calm: sleep", "cc3"}}, {}, 60);
    EXPECT_EQ(terms(got),
              (Texts{"aa1/suggested", "bb1/suggested", "cc1/yours", "aa2/suggested", "cc3/yours"}));
}

TEST(TheirKeywordsCandidates, TrackedTermsAndTheLimitKeepTermsOut) {
    // A tracked term keeps its key out whatever its case, accents or spacing.
    EXPECT_EQ(terms(candidates("Sleep Sounds", std::nullopt, {}, {}, {}, {"SLÉEP   Sounds"}, 60)),
              (Texts{"sleep/name", "sounds/name"}));
    // A limit of zero or below gives an empty list, not an unlimited one.
    EXPECT_TRUE(candidates("Sleep Sounds", std::nullopt, {}, {}, {}, {}, 0).empty());
    EXPECT_TRUE(candidates("Sleep Sounds", std::nullopt, {}, {}, {}, {}, -3).empty());
    // The name alone gives three candidates, the pair and two words, so a limit of 2 really cuts.
    EXPECT_EQ(candidates("Sleep Sounds", std::nullopt, {}, {}, {}, {}, 2).size(), 2u);
    // A term refused as too short takes no key: "ab" stays out, "sleep-aid" is offered.
    EXPECT_EQ(terms(candidates("", std::nullopt, {"ab", "sleep-aid", "sleep | rain"}, {}, {}, {}, 60)),
              (Texts{"sleep-aid/measured", "sleep | rain/measured"}));
}

}  // namespace
}  // namespace quorvel::TheirKeywords
