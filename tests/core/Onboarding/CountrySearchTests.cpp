// The country chooser's order and filter, by the names shown in the interface language.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Onboarding/CountrySearch.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel {
namespace {

using Codes = std::vector<std::string>;

template <typename Work>
auto inFrench(Work work) {
    return Strings::scoped.withValue(std::optional<UILanguage>(UILanguage::fr), work);
}

TEST(CountrySearch, SortsByShownNameWithAccentsAmongTheirLetter) {
    // Côte d'Ivoire between Costa Rica and Croatia.
    EXPECT_EQ(CountrySearch::sorted({"hr", "ci", "cr", "cl"}), (Codes{"cl", "cr", "ci", "hr"}));
    // In French: Égypte and États-Unis among the names in E.
    EXPECT_EQ(inFrench([] {
                  return CountrySearch::sorted({"us", "es", "ee", "eg", "dk"});
              }),
              (Codes{"dk", "eg", "es", "ee", "us"}));
    // The same codes in English: United States last.
    EXPECT_EQ(CountrySearch::sorted({"us", "es", "ee", "eg", "dk"}), (Codes{"dk", "eg", "ee", "es", "us"}));
}

TEST(CountrySearch, EqualNamesKeepTheirOrder) {
    // Codes without a name show upper-cased, so xx and XX have one name.
    EXPECT_EQ(CountrySearch::sorted({"xx", "de", "XX"}), (Codes{"de", "xx", "XX"}));
    EXPECT_EQ(CountrySearch::sorted({"XX", "de", "xx"}), (Codes{"de", "XX", "xx"}));
    EXPECT_TRUE(CountrySearch::sorted({}).empty());
}

TEST(CountrySearch, MatchesTheFoldedNameOrTheCode) {
    struct Case {
        const char* code;
        const char* query;
        bool english;
        bool french;
    };
    const std::vector<Case> cases = {
        {"de", "  GER \n", true, false},  // trimmed and folded; the French name is Allemagne
        {"de", "allem", false, true},    {"de", "de", true, true},  // by its code
        {"DE", "dE", true, true},        {"de", "", true, true},         {"de", " \t ", true, true},
        {"de", "fra", false, false},     {"us", "US", true, true},  // the code: "united states" holds no "us"
        {"us", "etats", false, true},    {"us", "ÉTATS", false, true},   {"ci", "cote", true, true},
        {"eg", "Egy", true, true},       {"gb", "kingdom", true, false}, {"gb", "g", true, false},
        {"gb", "uni", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountrySearch::matches(c.code, c.query), c.english) << c.code << " '" << c.query << "'";
        EXPECT_EQ(inFrench([&] { return CountrySearch::matches(c.code, c.query); }), c.french)
            << c.code << " '" << c.query << "' in French";
    }
}

}  // namespace
}  // namespace quorvel
