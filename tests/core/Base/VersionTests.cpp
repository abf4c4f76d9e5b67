/*
 * Checks the version's form, its place in the user agent and its match with the web package's
 * manifest.
 */
#include "QuorvelCore/Base/Version.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "QuorvelCore/Base/JSON.h"
#include "support/FileText.h"
#include "support/TestPaths.h"

using namespace quorvel;

TEST(Version, IsThreeDecimalNumbersAndNamesTheBuildInTheUserAgent) {
    // regex_match must cover the whole string, so a suffix as in 1.2.3-beta fails; a search would
    // accept it.
    EXPECT_TRUE(std::regex_match(Quorvel::version, std::regex(R"(\d+\.\d+\.\d+)"))) << Quorvel::version;
    EXPECT_EQ(Quorvel::userAgent(), std::string("Keldra/") + Quorvel::version + " (release)");
}

// The page's package is versioned with the programs, from the one version in CMakeLists.txt.
TEST(Version, IsThePagePackagesVersion) {
    const JSON package = JSON::parse(
        testfiles::text(std::string(quorvel::testpaths::fixtures()) + "/../../desktop/web/package.json"));
    EXPECT_EQ(package.at("version"), Quorvel::version);
}
