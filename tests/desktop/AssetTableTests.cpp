/*
 * Compares the files packed into the test program with the same files on disk, and checks the
 * content types and the policy that go with them. Look-ups use the table from testAssets, while
 * fixture reads the original afresh, so a byte changed in packing shows up.
 */
#include "desktop/AssetTable.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <fstream>
#include <sstream>

namespace quorvel {
const AssetTable& testAssets();  // packed by the build from tests/fixtures/shell-page
namespace {

std::string fixture(const std::string& name) {
    // Binary mode leaves line ends as they are, which a comparison byte for byte needs.
    std::ifstream in(std::string(quorvel::testpaths::fixtures()) + "/shell-page/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(AssetTable, GivesBackEachFileAsItWasWithItsType) {
    const auto& table = testAssets();
    EXPECT_EQ(table.count(), 2u);
    auto page = table.find("/index.html");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->bytes, fixture("index.html"));
    EXPECT_EQ(page->contentType, "text/html; charset=utf-8");
    // The query and the fragment play no part in the look-up: this finds check.js.
    auto script = table.find("/check.js?v=2#top");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->bytes, fixture("check.js"));
    EXPECT_EQ(script->contentType, "text/javascript; charset=utf-8");
    // A bare slash gives the index page, yet it is not counted as a third file above.
    EXPECT_EQ(table.find("/")->bytes, page->bytes);
    EXPECT_FALSE(table.find("/missing.png"));
    // The .. is not resolved to the page, and the next path fails for want of its leading slash.
    EXPECT_FALSE(table.find("/../index.html"));
    EXPECT_FALSE(table.find("index.html"));
}

TEST(AssetTable, ThePolicyAllowsOnlyTheHashedInlineScript) {
    auto policy = testAssets().contentSecurityPolicy("keldra");
    // The window test shows that the hashed bootstrap runs and nothing else inline does.
    EXPECT_NE(policy.find("script-src keldra: 'sha256-"), std::string::npos) << policy;
    // With this default, a kind of content that no other directive names is refused.
    EXPECT_NE(policy.find("default-src 'none'"), std::string::npos);
    EXPECT_NE(policy.find("connect-src 'none'"), std::string::npos);
    EXPECT_EQ(policy.find("unsafe-eval"), std::string::npos);
}

// A path with an unknown extension, or with none, falls back to application/octet-stream.
TEST(AssetTable, ContentTypesFollowTheExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"/a.css", "text/css; charset=utf-8"},
        {"/a.json", "application/json"},
        {"/f.woff2", "font/woff2"},
        {"/f.ttf", "font/ttf"},
        {"/i.png", "image/png"},
        {"/l.txt", "text/plain; charset=utf-8"},
        {"/x", "application/octet-stream"},
        {"/x.exe", "application/octet-stream"},
    };
    for (auto [path, type] : cases)
        EXPECT_EQ(contentTypeOf(path), type) << path;
}

}  // namespace
}  // namespace quorvel
