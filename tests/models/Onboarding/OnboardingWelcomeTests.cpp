// The welcome step's block: its features, the worked example in both languages, and its JSON.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/Onboarding.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter.h"
#include "support/JSONKeys.h"
#include "support/TextCases.h"

using namespace quorvel;
using namespace quorvel::OnboardingPresenter;
using quorvel::testing::keysOf;

namespace {

TEST(OnboardingWelcome, HeadingAndFeatures) {
    const Welcome block = textcases::in(UILanguage::en, [] { return welcome(); });
    EXPECT_EQ(block.heading.eyebrow, "Welcome");
    EXPECT_EQ(block.heading.title, "What Keldra Does");
    EXPECT_EQ(block.heading.leadWidth, 500);
    const JSON features = JSON(block)["features"];
    // An assertion that ends the test, because the loop below uses the size of this list to index
    // the five expected pairs.
    ASSERT_EQ(features.size(), 5u);
    // Glyph name and code point of each feature, in display order. Only the "icon" glyphs carry a
    // code point; "mark" and "hatch" have none.
    const std::pair<const char*, std::optional<uint32_t>> expected[] = {
        {"mark", std::nullopt}, {"hatch", std::nullopt}, {"icon", 59294}, {"icon", 59062}, {"icon", 58758}};
    for (size_t i = 0; i < features.size(); ++i) {
        EXPECT_EQ(features[i]["glyph"], expected[i].first) << i;
        // Without a code point the key has to be absent from the JSON, not present with a null
        // value.
        EXPECT_EQ(features[i].contains("codepoint"), expected[i].second.has_value()) << i;
        if (expected[i].second) {
            EXPECT_EQ(features[i]["codepoint"], *expected[i].second) << i;
        }
        EXPECT_EQ(features[i]["title"], Strings::Onboarding::featureTitle(allOnboardingFeatures[i])) << i;
    }
    // One feature of each shape is enough here: index 0 has no code point, index 2 has one, and it
    // is written right after the glyph.
    EXPECT_EQ(keysOf(features[0]), (std::vector<std::string>{"glyph", "title", "detail"}));
    EXPECT_EQ(keysOf(features[2]), (std::vector<std::string>{"glyph", "codepoint", "title", "detail"}));
    EXPECT_EQ(block.sign, MarkPaths::draw(MarkCut::sign, 17, false));
}

TEST(OnboardingWelcome, TheWorkedExampleInEnglish) {
    const Example made = textcases::in(UILanguage::en, [] { return example(); });
    EXPECT_EQ(made.legend, "Example · App Store · United States");
    EXPECT_EQ(made.keyword, "\u201chabit tracker\u201d");
    EXPECT_EQ(made.rank, 5);
    EXPECT_EQ(made.suffix, "th");
    EXPECT_EQ(made.cap, 250);
    // The rank's place on a scale from 1 to the cap: (5 - 1) / (250 - 1) = 4 / 249, so rank 1
    // would sit at 0 and rank 250 at 1.
    EXPECT_EQ(made.fraction, 0.01606425702811245);
    ASSERT_EQ(made.searches.size(), 3u);
    // Time and rank of the three searches of the day. In order the ranks are 5, 5 and 6, whose
    // middle value is the 5 shown as the example's rank.
    const std::tuple<const char*, int64_t> searches[] = {{"09:07", 6}, {"09:31", 5}, {"09:55", 5}};
    for (size_t i = 0; i < 3; ++i) {
        // The labels are numbered from 1 while the loop counts from 0, and they are looked up in
        // the language the example was built in.
        EXPECT_EQ(made.searches[i].label, textcases::in(UILanguage::en, [i] {
                      return Strings::Onboarding::exampleSearch(static_cast<int64_t>(i) + 1);
                  }));
        EXPECT_EQ(made.searches[i].time, std::get<0>(searches[i]));
        EXPECT_EQ(made.searches[i].rank, std::get<1>(searches[i]));
        EXPECT_EQ(made.searches[i].suffix, "th");
    }
    std::vector<std::string> letters;
    std::vector<std::optional<int64_t>> ranks;
    for (const Example::Day& day : made.week) {
        letters.push_back(day.letter);
        ranks.push_back(day.rank);
    }
    EXPECT_EQ(letters, (std::vector<std::string>{"M", "T", "W", "T", "F", "S", "S"}));
    // Monday to Sunday. The fourth day has no rank and must stay in the list as an empty value, or
    // the later ranks would slide under the wrong letters.
    EXPECT_EQ(ranks, (std::vector<std::optional<int64_t>>{7, 6, 6, std::nullopt, 5, 5, 5}));
    // Searched for as a part of the spoken text, so the words around this phrase can change
    // without failing the test.
    EXPECT_NE(made.spoken.find("\u201chabit tracker\u201d on the App Store in United States: 5th today"),
              std::string::npos)
        << made.spoken;
    EXPECT_EQ(made.dial, MarkPaths::draw(MarkCut::dial, 112, true));
    EXPECT_EQ(made.dial.ticks.size(), 21u);
}

// Builds the example once in each language and compares the two: texts may differ, while ranks,
// times, fraction and dial must be equal, so a number that came to depend on the language would
// show up here.
TEST(OnboardingWelcome, FrenchChangesOnlyTheTextsAndLetters) {
    const Example en = textcases::in(UILanguage::en, [] { return example(); });
    const Example fr = textcases::in(UILanguage::fr, [] { return example(); });
    std::vector<std::string> letters;
    for (const Example::Day& day : fr.week)
        letters.push_back(day.letter);
    EXPECT_EQ(letters, (std::vector<std::string>{"L", "M", "M", "J", "V", "S", "D"}));
    // French puts its own quotation marks around the keyword, but the keyword itself is not
    // translated.
    EXPECT_EQ(fr.keyword, "« habit tracker »");
    EXPECT_EQ(fr.legend, "Exemple · App Store · États-Unis");
    EXPECT_NE(fr.middle, en.middle);
    EXPECT_EQ(fr.rank, en.rank);
    EXPECT_EQ(fr.fraction, en.fraction);
    EXPECT_EQ(fr.dial, en.dial);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(fr.searches[i].time, en.searches[i].time);
        EXPECT_EQ(fr.searches[i].rank, en.searches[i].rank);
    }
    // The same block on every request in one language.
    EXPECT_EQ(textcases::in(UILanguage::fr, [] { return welcome(); }),
              textcases::in(UILanguage::fr, [] { return welcome(); }));
}

// Compares the keys as ordered lists, so moving a field fails this test even when its name and
// value are unchanged.
TEST(OnboardingWelcome, JSONKeysInFieldOrder) {
    const JSON block = textcases::in(UILanguage::en, [] { return JSON(welcome()); });
    EXPECT_EQ(keysOf(block), (std::vector<std::string>{"heading", "features", "example", "sign"}));
    EXPECT_EQ(keysOf(block["heading"]), (std::vector<std::string>{"eyebrow", "title", "lead", "leadWidth"}));
    const JSON& example = block["example"];
    EXPECT_EQ(keysOf(example),
              (std::vector<std::string>{"legend", "keyword", "rank", "suffix", "cap", "fraction", "middle",
                                        "searches", "weekTitle", "week", "off", "spoken", "dial"}));
    EXPECT_EQ(keysOf(example["searches"][0]), (std::vector<std::string>{"label", "time", "rank", "suffix"}));
    // Thursday has no rank, so only its letter.
    EXPECT_EQ(keysOf(example["week"][3]), (std::vector<std::string>{"letter"}));
    // Every day but index 3, which is the Thursday checked above.
    for (size_t day : {0, 1, 2, 4, 5, 6})
        EXPECT_EQ(keysOf(example["week"][day]), (std::vector<std::string>{"letter", "rank"})) << day;
    // The same value as the decimal in the English test, written as its division. The comparison
    // is exact, so the number must pass into JSON without rounding.
    EXPECT_EQ(example["fraction"].get<double>(), 4.0 / 249.0);
}

}  // namespace
