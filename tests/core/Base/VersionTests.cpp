#include "QuorvelCore/Base/Version.h"

#include <gtest/gtest.h>

#include <string>

using namespace quorvel;

TEST(Version, IsThreeDecimalNumbersAndNamesTheBuildInTheUserAgent) {
    EXPECT_STREQ(Quorvel::version, "0.1.18");
    EXPECT_EQ(Quorvel::userAgent(), "Keldra/0.1.18 (release)");
}
