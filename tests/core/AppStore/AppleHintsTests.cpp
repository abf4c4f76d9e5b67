/*
 * Checks how the App Store search hints request is built and how its property list reply is read.
 * The request tests look at the URL, the escaping of the typed prefix and the storefront header.
 * The parse tests pass in XML and binary lists, from fixtures or built by hintsXML, and expect
 * either the terms in order or a ParseError that tells an unreadable body from a list of the wrong
 * shape.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "QuorvelCore/AppStore/AppleHints.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "support/Fixtures.h"
#include "support/Values.h"

namespace quorvel {
namespace {

using testvalues::thrown;

std::string plistFixture(const std::string& name) {
    return fixtures::handMade("plist", name);
}

// Wraps one root value in a plist document. The text is not escaped, so callers must pass
// well-formed XML.
std::string hintsXML(const std::string& inside) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + inside + "</plist>\n";
}

TEST(AppleHints, RequestAsksTheSearchHostWithTheDeviceHeaders) {
    HTTPRequest request = AppleHints::request("panda", "143441");
    EXPECT_EQ(request.url,
              "https://search.itunes.apple.com/WebObjects/MZSearchHints.woa/wa/"
              "hints?clientApplication=Software&term=panda");
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.body, std::nullopt);
    EXPECT_EQ(request.headers,
              (std::map<std::string, std::string>{
                  {"User-Agent",
                   "AppStore/3.0 iOS/18.0 model/iPhone16,2 hwp/t8130 build/22A3354 (6; dt:300) AMS/1"},
                  {"X-Apple-Store-Front", "143441-1,29"}}));
    EXPECT_EQ(request.host(), "search.itunes.apple.com");
}

TEST(AppleHints, StorefrontHeader) {
    // A storefront with anything but digits is dropped whole, not stripped: "14344a" gives
    // "-1,29", not "14344-1,29". The line break in the third case would otherwise begin a header
    // of its own.
    const std::pair<std::string, std::string> cases[] = {
        {"143442", "143442-1,29"},
        {"", "-1,29"},
        // Only digits go into the header.
        {"143442\r\nX-Other: 1", "-1,29"},
        {"14344a", "-1,29"},
    };
    for (const auto& [storefront, header] : cases)
        EXPECT_EQ(AppleHints::request("pan", storefront).headers.at("X-Apple-Store-Front"), header)
            << storefront;
}

TEST(AppleHints, AnIPadMarketStillAsksForTheIPhonePlatform) {
    Market iPad = Market::on(Store::iPad, "fr", "fr");
    // Makes sure the market has a storefront; without one, value_or("") below would test the empty
    // case instead.
    ASSERT_EQ(iPad.storefrontID, "143442");
    EXPECT_EQ(AppleHints::request("pan", iPad.storefrontID.value_or("")).headers.at("X-Apple-Store-Front"),
              "143442-1,29");
}

TEST(AppleHints, ThePrefixCannotChangeTheQuery) {
    // A bare & would begin another parameter and a bare # would end the query.
    EXPECT_TRUE(AppleHints::request("a&b=c#d+e f", "")
                    .url.ends_with("?clientApplication=Software&term=a%26b%3Dc%23d%2Be%20f"));
    // The letter é is escaped as its two UTF-8 bytes, C3 and A9.
    EXPECT_TRUE(AppleHints::request("thé", "").url.ends_with("&term=th%C3%A9"));
}

TEST(AppleHints, ReadsTermsInOrderInBothForms) {
    // The second hint has no term; the fourth repeats the first.
    for (const char* name : {"hints.xml", "hints.bplist"}) {
        // Four hints give three terms: the one without a term is left out, and the repeated
        // "panda" stays.
        EXPECT_EQ(AppleHints::parse(plistFixture(name)),
                  (std::vector<std::string>{"panda", "panda vpn", "panda"}))
            << name;
    }
}

TEST(AppleHints, EmptyHintsListAnswersNoTerms) {
    // An empty list is a valid answer; only a missing or misshapen list is an error.
    EXPECT_EQ(AppleHints::parse(plistFixture("hints-empty.bplist")), std::vector<std::string>{});
    EXPECT_EQ(AppleHints::parse(hintsXML("<dict><key>hints</key><array/></dict>")),
              std::vector<std::string>{});
}

TEST(AppleHints, HintsWhoseTermIsNoTextAreSkipped) {
    // The number 7 is not turned into text, and neither it nor the empty dictionary stops the
    // reading of "seven".
    EXPECT_EQ(AppleHints::parse(hintsXML("<dict><key>hints</key><array>"
                                         "<dict><key>term</key><integer>7</integer></dict>"
                                         "<dict><key>term</key><string>seven</string></dict>"
                                         "<dict/>"
                                         "</array></dict>")),
              std::vector<std::string>{"seven"});
}

TEST(AppleHints, ABodyThatIsNoPropertyListIsMalformed) {
    // The last body starts with the binary format's own marker, so recognising the marker is not
    // enough to accept it.
    for (const std::string& body : {plistFixture("error-page.html"), std::string(),
                                    std::string("{\"hints\":[]}"), std::string("bplist00 cut short")}) {
        EXPECT_EQ(thrown<ParseError>([&] { AppleHints::parse(body); }), ParseError::malformed("not a plist"))
            << body;
    }
}

TEST(AppleHints, AListWithoutAHintsListOfDictionariesIsMissingHints) {
    // Covers a root that is no dictionary, an absent key, and values of the wrong type. In the
    // last case one stray string rejects the whole list although the first hint is good, unlike a
    // dictionary without a term, which is merely skipped.
    const std::string cases[] = {
        hintsXML("<array><dict><key>term</key><string>a</string></dict></array>"),
        hintsXML("<dict><key>terms</key><array/></dict>"),
        hintsXML("<dict><key>hints</key><string>a</string></dict>"),
        hintsXML("<dict><key>hints</key><dict/></dict>"),
        hintsXML("<dict><key>hints</key><array><dict><key>term</key><string>a</string></dict>"
                 "<string>b</string></array></dict>"),
    };
    for (const std::string& body : cases)
        EXPECT_EQ(thrown<ParseError>([&] { AppleHints::parse(body); }), ParseError::missing("hints")) << body;
}

}  // namespace
}  // namespace quorvel
