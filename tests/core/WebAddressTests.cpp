/*
 * Checks the text rules behind store addresses: which bytes are escaped, how a query is joined,
 * which country codes pass and how an image address is set to 128 pixels. The term of a query is
 * escaped by the same rule that the first test shows for percentEncoded.
 */
#include <gtest/gtest.h>

#include "QuorvelCore/AppFace.h"
#include "QuorvelCore/WebAddress.h"

namespace quorvel {
namespace {

TEST(WebAddress, PercentEncodingKeepsOnlyUnreservedCharacters) {
    // The explicit length 3 keeps the zero byte and the b after it in the text, and the byte comes
    // out as %00.
    const std::pair<std::string, std::string> cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b+c/d=e&f", "a%20b%2Bc%2Fd%3De%26f"},
        {"été", "%C3%A9t%C3%A9"},
        {std::string("a\0b", 3), "a%00b"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(WebAddress::percentEncoded(text), expected) << text;
}

// An & in the term becomes %26, so it cannot start a third part.
TEST(WebAddress, ATermCannotChangeTheShapeOfAQuery) {
    EXPECT_EQ(WebAddress::query({{"media", "software"}, {"term", "a&b=c#d+e"}}),
              "media=software&term=a%26b%3Dc%23d%2Be");
    EXPECT_EQ(WebAddress::query({}), "");
}

// Upper case is refused, not converted. The last bad row has the right length in bytes, two in
// UTF-8, but no ASCII letter.
TEST(WebAddress, CountryCodesAreTwoLowerCaseLetters) {
    for (std::string_view good : {"us", "fr", "zz"})
        EXPECT_TRUE(WebAddress::isCountryCode(good)) << good;
    for (std::string_view bad : {"", "u", "US", "usa", "u1", "../", "é"})
        EXPECT_FALSE(WebAddress::isCountryCode(bad)) << bad;
}

// An old size is replaced, not added to: abc=w240-h480-rw becomes abc=s128, as does a bare abc or
// abc=.
TEST(AppFaceIcons, PlayImagesAreAskedAt128Pixels) {
    const std::pair<std::string_view, std::optional<std::string>> cases[] = {
        {"https://play-lh.googleusercontent.com/abc=w240-h480-rw",
         "https://play-lh.googleusercontent.com/abc=s128"},
        {"https://play-lh.googleusercontent.com/abc", "https://play-lh.googleusercontent.com/abc=s128"},
        {"https://play-lh.googleusercontent.com/abc=", "https://play-lh.googleusercontent.com/abc=s128"},
        {"no-slash=w240", std::nullopt},
        {"/abc=w240", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [address, expected] : cases)
        EXPECT_EQ(AppFace::playIcon(address), expected) << address;
}

// The file name after the last slash is swapped whole, its extension included.
TEST(AppFaceIcons, AppStoreArtworkIsAskedAt128By128) {
    const std::pair<std::string_view, std::optional<std::string>> cases[] = {
        {"https://is1-ssl.mzstatic.com/image/thumb/Purple/v4/ab/cd/source/512x512bb.jpg",
         "https://is1-ssl.mzstatic.com/image/thumb/Purple/v4/ab/cd/source/128x128bb.png"},
        {"https://is1-ssl.mzstatic.com/image/thumb/x/",
         "https://is1-ssl.mzstatic.com/image/thumb/x/128x128bb.png"},
        {"512x512bb.jpg", std::nullopt},
        {"relative/512x512bb.jpg", std::nullopt},
    };
    for (const auto& [address, expected] : cases)
        EXPECT_EQ(AppFace::appStoreIcon(address), expected) << address;
}

}  // namespace
}  // namespace quorvel
