// The autocomplete queries asked for a list of terms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/Search/Demand.h"

namespace quorvel {
namespace {

using Texts = std::vector<std::string>;

TEST(Demand, EachTermAndTheFirstWordOfALongerOneOnceInWrittenForm) {
    const std::vector<std::pair<Texts, Texts>> cases = {
        {{"Photo Editor", "photo", "Editor pro"}, {"Photo Editor", "Photo", "Editor pro", "Editor"}},
        {{"  habit   tracker ", "HABIT"}, {"  habit   tracker ", "habit"}},
        {{"Caf\u00e9 noir", "CAFE\u0301"}, {"Caf\u00e9 noir", "Caf\u00e9"}},
        {{"solo ", "Solo "}, {"solo "}},  // one word, however many spaces
        {{}, {}},
    };
    for (const auto& [terms, queries] : cases)
        EXPECT_EQ(Demand::prefixes(terms), queries) << ::testing::PrintToString(terms);
}

}  // namespace
}  // namespace quorvel
