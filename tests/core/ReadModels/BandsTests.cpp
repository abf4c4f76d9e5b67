// The rows of rank bands a market page draws and the label each takes for its count.
#include "QuorvelCore/ReadModels/Bands.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvel {
namespace BandsTests {

using Kind = Bands::Shown::Kind;

std::vector<Kind> kinds(int64_t cap) {
    std::vector<Kind> found;
    for (const Bands::Shown& shown : Bands::shown(cap))
        found.push_back(shown.kind);
    return found;
}

TEST(BandsShown, ADeepStoreHasABeyondRowAndAShallowOneNone) {
    EXPECT_EQ(kinds(250),
              (std::vector<Kind>{Kind::top10, Kind::top50, Kind::beyond, Kind::absent, Kind::corrected}));
    EXPECT_EQ(kinds(50), (std::vector<Kind>{Kind::top10, Kind::top50, Kind::absent, Kind::corrected}));
    EXPECT_EQ(kinds(30), (std::vector<Kind>{Kind::top10, Kind::top50, Kind::absent, Kind::corrected}));
}

TEST(BandsShown, TheLabelOfOneIsItsOwn) {
    const Bands::Shown shown{Kind::top10, "one keyword", "keywords"};
    EXPECT_EQ(shown.label(1), "one keyword");
    EXPECT_EQ(shown.label(0), "keywords");
    EXPECT_EQ(shown.label(2), "keywords");
}

}  // namespace BandsTests
}  // namespace quorvel
