/*
 * Pins down, mostly by tables of input and expected result, how addresses are encoded, decoded,
 * split and judged, and how the addresses of store images are set to one size. parts and
 * queryParts give back pieces of the text as written, with escapes and letter case kept, while
 * readWebAddress gives a lower-case scheme and host and a decoded path. No test leaves anything
 * behind for another, so their order does not matter. A refused input shows as nullopt or false.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/Records/Common/AppFace.h"
#include "QuorvelCore/Web/WebAddressReading.h"

namespace quorvel {
namespace {

// Encoding works byte by byte, and each byte other than a letter, a digit or one of - . _ ~
// becomes a percent sign and two upper-case hex digits. So é, two bytes in UTF-8, becomes %C3%A9.
TEST(WebAddress, PercentEncodingKeepsOnlyUnreservedCharacters) {
    // The text with a zero byte is given its length, 3, because a string made from the bare
    // literal would end at that byte.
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

// The second argument names further bytes to leave alone: with a comma there, 1,2 3 keeps its
// comma and only the space becomes %20. An empty one adds nothing, so the comma becomes %2C.
TEST(WebAddress, PercentEncodingCanKeepChosenBytes) {
    EXPECT_EQ(WebAddress::percentEncoded("1,2 3", ","), "1,2%203");
    EXPECT_EQ(WebAddress::percentEncoded("1,2", ""), "1%2C2");
}

// Decoding is all or nothing: one broken escape, or bytes that together are not UTF-8, refuse the
// whole text. Hex digits of either case are read. ED A0 80 would spell U+D800, half of a UTF-16
// pair, and C0 AF would spell a slash in two bytes where one is enough.
TEST(WebAddress, PercentDecoding) {
    const std::pair<std::string_view, std::optional<std::string>> cases[] = {
        {"caf%C3%A9", "café"},
        {"caf%c3%a9", "café"},
        {"A%2BB+C", "A+B+C"},  // a plus is a plus here; form data is its caller's rule
        {"%26%3D%23", "&=#"},
        {"plain", "plain"},
        {"", ""},
        {"%00", std::string("\0", 1)},
        {"100%", std::nullopt},
        {"%4", std::nullopt},
        {"%zz", std::nullopt},
        {"%4g", std::nullopt},
        {"%FF", std::nullopt},        // no UTF-8
        {"%C3", std::nullopt},        // a sequence cut short
        {"%ED%A0%80", std::nullopt},  // a surrogate
        {"%C0%AF", std::nullopt},     // an overlong form
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(WebAddress::percentDecoded(text), expected) << text;
}

// The query runs from the first question mark to the #, and a question mark after the # belongs to
// the fragment. Pieces are cut at each &, and empty pieces are dropped. Within a piece the first =
// ends the name, so a=b=c gives a and b=c. A repeated name keeps all its entries in order, and q
// without = has no value, while q= has an empty one.
TEST(WebAddress, QueryPartsAreReadAsWritten) {
    using Parts = std::vector<WebAddress::QueryPart>;
    struct Case {
        std::string_view address;
        Parts parts;
    };
    const Case cases[] = {
        {"https://x/p?id=A%2BB&hl=en", {{"id", "A%2BB"}, {"hl", "en"}}},
        {"https://x/p?q&q=&q=third", {{"q", std::nullopt}, {"q", ""}, {"q", "third"}}},
        {"https://x/p?a=1&&b=2&", {{"a", "1"}, {"b", "2"}}},
        {"https://x/p?a=b=c", {{"a", "b=c"}}},
        {"https://x/p?a=1#b=2", {{"a", "1"}}},
        {"https://x/p#f?a=1", {}},
        {"https://x/p?", {}},
        {"https://x/p", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebAddress::queryParts(c.address), c.parts) << c.address;
}

// The & and = that join the parts are written by query itself, and those inside a value are
// escaped. The term therefore stays one value, and the result still has just two parts. No parts
// give an empty text.
TEST(WebAddress, ATermCannotChangeTheShapeOfAQuery) {
    EXPECT_EQ(WebAddress::query({{"media", "software"}, {"term", "a&b=c#d+e"}}),
              "media=software&term=a%26b%3Dc%23d%2Be");
    EXPECT_EQ(WebAddress::query({}), "");
}

TEST(WebAddress, PartsAreReadAsWritten) {
    struct Case {
        std::string address;
        std::optional<WebAddress::Parts> parts;
    };
    const std::vector<Case> cases = {
        {"https://user@Example.com:8443/a?b#c",
         WebAddress::Parts{"https", "user@Example.com:8443", "Example.com"}},
        {"http://[::1]:80/x", WebAddress::Parts{"http", "[::1]:80", "[::1]"}},
        {"http://[::1/x", WebAddress::Parts{"http", "[::1", ""}},
        {"itms-apps://apps.apple.com", WebAddress::Parts{"itms-apps", "apps.apple.com", "apps.apple.com"}},
        {"mailto:someone@example.com", std::nullopt},
        {"1http://example.com", std::nullopt},
        {"://example.com", std::nullopt},
        {"a:b://example.com", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebAddress::parts(c.address), c.parts) << c.address;
}

TEST(WebAddress, WebAddressesAreHTTPWithAHostAndPlainCharacters) {
    const std::pair<std::string, bool> cases[] = {
        {"https://is1-ssl.mzstatic.com/image/thumb/P/1/ab/icon.png/128x128bb.png", true},
        {"HTTP://Example.com", true},
        {"HtTpS://example.com/a%20b?q=%C3%A9#top", true},
        {"http://user:pw@example.com:8080/", true},
        {"http://[::1]:80/x", true},
        {"http://us[er@example.com/", true},
        {"ftp://example.com/", false},
        {"httpss://example.com/", false},
        {"http:/example.com", false},
        {"http://", false},
        {"http:///path", false},
        {"http://[]/", false},
        {"http://[::1/x", false},
        {"http://exa[mple.com/", false},
        {"http://example.com/a]b", false},
        {"http://example.com/a b", false},
        {"http://example.com/\x7f", false},
        {"http://example.com/caf\xC3\xA9", false},
        {"http://example.com/a{b}", false},
        {"http://example.com/a|b", false},
        {"http://example.com/a\"b", false},
        {"http://example.com/a\\b", false},
        {"http://example.com/%", false},
        {"http://example.com/%4", false},
        {"http://example.com/%zz", false},
        {std::string("http://example.com/a\0b", 22), false},
        // Long plain addresses, which are checked the quick way.
        {"https://user@/a/long/enough/path", false},
        {"http://:8080/a/long/enough/path", false},
        {"https://a@b@/a/long/enough/path", false},
        {"https://user@example.com@b.example/x", true},
        {"https://example.com?q=a/long/enough", true},
        {"https://#fragment/a/long/enough/path", false},
    };
    for (const auto& [address, web] : cases)
        EXPECT_EQ(WebAddress::isWebAddress(address), web) << address;
}

TEST(WebAddress, CurlReadsAnyScheme) {
    const std::optional<WebAddressReading> read =
        readWebAddress("ITMS-APPS://Apps.Apple.COM/app/caf%C3%A9/id1?mt=8");
    // Stops the test here if nothing was read, as the lines below look inside the optional.
    ASSERT_TRUE(read);
    EXPECT_EQ(read->scheme, "itms-apps");
    EXPECT_EQ(read->host, "apps.apple.com");
    // The escapes %C3%A9 have become the two bytes they stand for.
    EXPECT_EQ(read->path, "/app/caf\xC3\xA9/id1");
    EXPECT_EQ(read->query, "mt=8");
    EXPECT_FALSE(readWebAddress("not an address"));
    EXPECT_FALSE(readWebAddress("file:///etc/passwd"));  // no host
}

// Only the form counts, not whether the country exists, so zz passes. The é is two bytes long in
// UTF-8, so a check of the length alone would let it through.
TEST(WebAddress, CountryCodesAreTwoLowerCaseLetters) {
    for (std::string_view good : {"us", "fr", "zz"})
        EXPECT_TRUE(WebAddress::isCountryCode(good)) << good;
    for (std::string_view bad : {"", "u", "US", "usa", "u1", "../", "é"})
        EXPECT_FALSE(WebAddress::isCountryCode(bad)) << bad;
}

// What follows the = in the last part of the path is replaced by s128, and an address without =
// gets =s128 added. A text with no slash, or with only a leading one, gives nullopt.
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

// Everything after the last slash gives way to 128x128bb.png, so a jpg is asked for as a png, and
// an address that ends in a slash just gains the name. A slash alone is not enough: the relative
// path is refused.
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
