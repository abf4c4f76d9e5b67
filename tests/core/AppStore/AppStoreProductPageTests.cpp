/*
 * Checks how an app's product page is requested and how its name, texts, version, screenshots and
 * ratings are read out of the JSON in one script of the HTML. Most bodies are built by wrapping a
 * piece of JSON in a page, so a case shows only the part it is about; recorded-style fixtures
 * cover full pages. Only the title is required: the tests expect a ParseError when the way to it
 * is broken, and an absent value when another part is missing or of the wrong type. The tests keep
 * no state between them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "QuorvelCore/AppStore/AppStoreProductPage.h"
#include "QuorvelCore/Base/ParseError.h"
#include "support/AppStorePages.h"
#include "support/DamagedCopies.h"
#include "support/Fixtures.h"
#include "support/Values.h"

namespace quorvel {
namespace AppStoreProductPageTests {

using testvalues::thrown;

std::string fixture(const std::string& name) {
    return fixtures::handMade("appstore-product", name);
}

// Used alone to build a page whose script starts but is never closed, which pageWith is not meant
// for.
constexpr std::string_view marker = testing::appStoreDataMarker;

std::string pageWith(std::string_view script) {
    return testing::appStorePageWith(script);
}

// A page whose page object holds a lockup titled "Pixel" and the given shelf map members.
std::string pageWithShelves(std::string_view shelves) {
    // The shelves are pasted in as they are, so they must be written as JSON members, separated by
    // commas and without outer braces. The closing "}}}]}" ends the shelf map, the inner data, the
    // element, the list and the root, in that order.
    return pageWith(R"({"data": [{"data": {"lockup": {"title": "Pixel"}, "shelfMap": {)" +
                    std::string(shelves) + "}}}]}");
}

// The expected reading when nothing but the title was found. Comparing with it checks the other
// fields too, so a value taken from a part of the wrong type fails the test.
ProductPageReading named(std::string name) {
    ProductPageReading reading;
    reading.name = std::move(name);
    return reading;
}

// Drops the reading and keeps only the error. If the result is empty it equals no ParseError, so a
// page that parses fails a case that expects a refusal.
std::optional<ParseError> parseError(const std::string& body) {
    return thrown<ParseError>([&] { AppStoreProductPage::parse(body); });
}

TEST(AppStoreProductPageRequest, AsksTheCountryPageOfTheAppWithTheDesktopBrowserAgent) {
    // The country is given in capitals and must come out in lower case in the address.
    std::optional<HTTPRequest> request = AppStoreProductPage::request("310633997", "HK");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->url, "https://apps.apple.com/hk/app/id310633997");
    EXPECT_EQ(request->method, "GET");
    EXPECT_EQ(request->body, std::nullopt);
    EXPECT_EQ(request->headers,
              (std::map<std::string, std::string>{
                  {"User-Agent",
                   "Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0) AppleWebKit/605.1.15 (KHTML, like Gecko) "
                   "Version/17.0 Safari/605.1.15"}}));
    EXPECT_EQ(request->host(), "apps.apple.com");
}

TEST(AppStoreProductPageRequest, IdsAreEncodedAndCountriesChecked) {
    // The id becomes part of one path segment, so slashes, "?" and "#" are encoded; left bare they
    // would lead to another path or start a query or fragment. Dots, the comma and "~" may stand
    // in a path and are kept.
    const std::pair<std::string, std::string> ids[] = {
        {"1 2", "https://apps.apple.com/us/app/id1%202"},
        {"../../x?y#z", "https://apps.apple.com/us/app/id..%2F..%2Fx%3Fy%23z"},
        {"a,b~c", "https://apps.apple.com/us/app/ida,b~c"},
    };
    for (const auto& [id, url] : ids) {
        std::optional<HTTPRequest> request = AppStoreProductPage::request(id, "us");
        ASSERT_TRUE(request) << id;
        EXPECT_EQ(request->url, url);
    }
    // A country is exactly two ASCII letters. "é" is two bytes in UTF-8, so a check of the length
    // alone would let it through, and ".." has the right length but would change the path.
    for (std::string_view country : {"", "u", "usa", "..", "u/", "1s", "é", "u%"})
        EXPECT_FALSE(AppStoreProductPage::request("310633997", country)) << country;
    // No page is named by an empty id or one that cannot be encoded.
    EXPECT_FALSE(AppStoreProductPage::request("", "us"));
    // The byte FF cannot occur in UTF-8, so this id has no valid encoding and no request is built.
    EXPECT_FALSE(AppStoreProductPage::request("31\xFF", "us"));
}

TEST(AppStoreProductPage, ReadsEveryPartOfAFullPage) {
    // The screenshot addresses are expected as templates, with {w}, {h}, {c} and {f} still in
    // place: unlike the icons of the search page, they are not filled in here.
    ProductPageReading reading = AppStoreProductPage::parse(fixture("whatsapp-hk.html"));
    EXPECT_EQ(reading.name, "WhatsApp Messenger");
    EXPECT_EQ(reading.subtitle, "Simple. Secure. Reliable messaging.");
    ASSERT_TRUE(reading.text);
    EXPECT_TRUE(reading.text->starts_with(
        "Now in WhatsApp: send documents of up to 100 MB to any chat.\n\nWhatsApp Messenger is a FREE"));
    EXPECT_TRUE(reading.text->ends_with("iPod and iPad are not supported devices."));
    EXPECT_EQ(reading.version, "2.18.10");
    // The phone shelf only; the iPad shelf sorts before it but does not count.
    EXPECT_EQ(reading.screenshots, (std::vector<std::string>{
                                       "https://is1-ssl.mzstatic.com/image/thumb/Purple69/v4/3e/d7/c0/"
                                       "3ed7c014-0654-8aab-0d55-90b973d3c17a/source/{w}x{h}{c}.{f}",
                                       "https://is5-ssl.mzstatic.com/image/thumb/Purple60/v4/2d/45/0c/"
                                       "2d450c44-3314-f541-2704-3008107cb94f/source/{w}x{h}{c}.{f}",
                                       "https://is5-ssl.mzstatic.com/image/thumb/Purple4/v4/e5/f3/1b/"
                                       "e5f31b73-a7e4-703c-d016-3ea3db2e7dae/source/{w}x{h}{c}.{f}",
                                   }));
    EXPECT_EQ(reading.rating, 4.07);
    // The count is compared as a whole number and the average as a double, each from the same
    // shelf item.
    EXPECT_EQ(reading.ratingCount, 98311);
}

TEST(AppStoreProductPage, AMacPageWithoutSubtitleOrPhoneScreenshots) {
    // A page may lack a subtitle and phone screenshots and still be read in full otherwise.
    ProductPageReading reading = AppStoreProductPage::parse(fixture("bbedit-us-mac.html"));
    EXPECT_EQ(reading.name, "BBEdit");
    EXPECT_EQ(reading.subtitle, "");
    ASSERT_TRUE(reading.text);
    EXPECT_TRUE(
        reading.text->starts_with("BBEdit is the leading professional text, code, and markup editor"));
    EXPECT_EQ(reading.version, "13.1.3");
    EXPECT_TRUE(reading.screenshots.empty());
    // A rating of zero is a value the page states, and it must not turn into an absent one. An
    // empty optional would fail both of these checks.
    EXPECT_EQ(reading.rating, 0.0);
    EXPECT_EQ(reading.ratingCount, 0);
}

// A title that is empty text is still a title; only one that is missing or not text is refused.
// The last case shows both this and that the second element's title "B" is not used in its place.
TEST(AppStoreProductPage, OnlyTheTitleIsRequired) {
    EXPECT_EQ(AppStoreProductPage::parse(pageWith(R"({"data": [{"data": {"lockup": {"title": "Pixel"}}}]})")),
              named("Pixel"));
    // Parts of another type count as absent.
    EXPECT_EQ(AppStoreProductPage::parse(pageWith(
                  R"({"data": [{"data": {"lockup": {"title": "Pixel", "subtitle": 3}, "shelfMap": []}}]})")),
              named("Pixel"));
    // Each shelf here exists but has a fault of type at a different depth: a number as text, a
    // list as a shelf, ratings written as text, an object as the list of items. None of them may
    // throw or leave a value behind.
    EXPECT_EQ(AppStoreProductPage::parse(pageWithShelves(
                  R"("description": {"items": [{"paragraph": {"text": 5}}]}, "mostRecentVersion": [],)"
                  R"( "productRatings": {"items": [{"ratingAverage": "4.5", "totalNumberOfRatings": "12"}]},)"
                  R"( "product_media_phone_": {"items": {}})")),
              named("Pixel"));
    // Later data elements are never read.
    EXPECT_EQ(
        AppStoreProductPage::parse(pageWith(
            R"({"data": [{"data": {"lockup": {"title": ""}}}, {"data": {"lockup": {"title": "B"}}}]})")),
        named(""));
}

TEST(AppStoreProductPage, UnreadablePagesThrowTheirFixedTexts) {
    // Two errors are kept apart. A page without the marked script, or with one that is never
    // closed, is missing its data, and so is a script whose root is not an object, such as 7 or
    // []. A script that is found but does not parse is "not JSON", the empty one included. Further
    // in, the error names the first step of the path that fails: for [null, {}] that is data[0],
    // since the second element is not tried.
    const std::pair<std::string, ParseError> cases[] = {
        {fixture("not-available.html"), ParseError::missing("serialized-server-data")},
        {fixture("whatsapp-hk-truncated.html"), ParseError::missing("serialized-server-data")},
        {std::string(marker) + R"({"data": [])", ParseError::missing("serialized-server-data")},
        {R"(<script type="application/json">{}</script>)", ParseError::missing("serialized-server-data")},
        {pageWith(""), ParseError::malformed("not JSON")},
        {pageWith(R"({"data": [}")"), ParseError::malformed("not JSON")},
        {pageWith("[1e999]"), ParseError::malformed("not JSON")},
        {pageWith("7"), ParseError::missing("serialized-server-data")},
        {pageWith("[]"), ParseError::missing("serialized-server-data")},
        {pageWith("{}"), ParseError::missing("data")},
        {pageWith(R"({"data": {}})"), ParseError::missing("data")},
        {pageWith(R"({"data": []})"), ParseError::missing("data[0]")},
        {pageWith(R"({"data": [null, {}]})"), ParseError::missing("data[0]")},
        {pageWith(R"({"data": [{}]})"), ParseError::missing("data[0].data")},
        {pageWith(R"({"data": [{"data": "x"}]})"), ParseError::missing("data[0].data")},
        {pageWith(R"({"data": [{"data": {}}]})"), ParseError::missing("lockup")},
        {pageWith(R"({"data": [{"data": {"lockup": [{"title": "x"}]}}]})"), ParseError::missing("lockup")},
        {pageWith(R"({"data": [{"data": {"lockup": {}}}]})"), ParseError::missing("lockup.title")},
        {pageWith(R"({"data": [{"data": {"lockup": {"title": null}}}]})"),
         ParseError::missing("lockup.title")},
    };
    // The body is cut to 160 bytes to keep the message short when a whole fixture fails.
    for (const auto& [body, error] : cases)
        EXPECT_EQ(parseError(body), error) << body.substr(0, 160);
}

TEST(AppStoreProductPage, DeeplyNestedValuesElsewhereOnThePageDoNoHarm) {
    // The brackets are balanced, so this is valid JSON. The point is the depth: a reader that
    // calls itself per level could exhaust the stack on a part of the page nobody asked for.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string script =
        R"({"data": [{"data": {"lockup": {"title": "Deep"}, "shelfMap": {"other": )" + deep + "}}}]}";
    EXPECT_EQ(AppStoreProductPage::parse(pageWith(script)), named("Deep"));
    // The same nesting as the root is refused for being an array, not for its depth.
    EXPECT_EQ(parseError(pageWith(deep)), ParseError::missing("serialized-server-data"));
}

TEST(AppStoreProductPage, AShelfHasAFirstItemOnlyWhenAllItsItemsAreObjects) {
    // The check covers the whole list before the first item is used. In the first case the empty
    // object after "Hello" does no harm, but in the second the 3 makes the shelf count as having
    // no first item, so the good text before it is dropped too.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {R"("description": {"items": [{"paragraph": {"text": "Hello"}}, {}]})", "Hello"},
        {R"("description": {"items": [{"paragraph": {"text": "Hello"}}, 3]})", std::nullopt},
        {R"("description": {"items": []})", std::nullopt},
        {R"("description": {"items": [{"text": "Hello"}]})", std::nullopt},
        {R"("description": {"items": [{"paragraph": "Hello"}]})", std::nullopt},
        {R"("description": [{"items": [{"paragraph": {"text": "Hello"}}]}])", std::nullopt},
    };
    // A fault in the shelf gives an absent text, never an error, since the title is still there.
    for (const auto& [shelves, text] : cases)
        EXPECT_EQ(AppStoreProductPage::parse(pageWithShelves(shelves)).text, text) << shelves;
}

TEST(AppStoreProductPage, OnlyTheFirstPhoneMediaShelfInNameOrderIsRead) {
    // The shelf is chosen by name, not by its place in the page: "_a" is used although "_b" is
    // written first. Once chosen it is final, so a broken "_a" gives no screenshots. The bare
    // "product_media_phone" counts as a match and sorts before "_b", and being text it gives none
    // either. "product_media_phonf" lies just past the names that match. Within a good shelf,
    // items without a usable template are skipped and the others keep their order, giving s1 and
    // s2.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        // The first shelf by name has nothing usable: the second one is not read.
        {R"("product_media_phone_b": {"items": [{"screenshot": {"template": "b1"}}]},)"
         R"( "product_media_phone_a": {"items": [{"screenshot": {"template": "a1"}}, 2]})",
         {}},
        {R"("product_media_phone_b": {"items": [{"screenshot": {"template": "b1"}}]},)"
         R"( "product_media_phone_a": {"items": [{"screenshot": {"template": "a1"}}]})",
         {"a1"}},
        {R"("product_media_phone_b": {"items": [{"screenshot": {"template": "b1"}}]},)"
         R"( "product_media_phone": "not a shelf")",
         {}},
        {R"("product_media_pad_": {"items": [{"screenshot": {"template": "p1"}}]},)"
         R"( "product_media_phonf": {"items": [{"screenshot": {"template": "f1"}}]},)"
         R"( "product_media_phone_": {"items": [{"screenshot": {"template": "s1"}}, {"screenshot": {}},)"
         R"( {"screenshot": {"template": 4}}, {"video": {"template": "v"}}, {"screenshot": {"template": "s2"}}]})",
         {"s1", "s2"}},
        {R"("product_media_pad_": {"items": [{"screenshot": {"template": "p1"}}]})", {}},
    };
    for (const auto& [shelves, templates] : cases)
        EXPECT_EQ(AppStoreProductPage::parse(pageWithShelves(shelves)).screenshots, templates) << shelves;
}

TEST(AppStoreProductPage, RatingsAndVersionOfTheirShelves) {
    // The ratings member is the JSON of the shelf's single item; the other two are what must be
    // read from it.
    struct Case {
        std::string ratings;
        std::optional<double> rating;
        std::optional<int64_t> count;
    };
    // The two values are judged apart, so 4.5 survives next to an unusable count. The average
    // takes any number, and 4 reads as 4.0, but the count must be written as an integer: 12.0 is
    // refused like 12.5. 18446744073709551615 is an integer too, but larger than the
    // 9223372036854775807 an int64_t can hold, so it is absent rather than wrapped to a negative
    // count.
    const Case cases[] = {
        {R"({"ratingAverage": 4.5, "totalNumberOfRatings": 1200})", 4.5, 1200},
        {R"({"ratingAverage": 4, "totalNumberOfRatings": 12.0})", 4.0, std::nullopt},
        {R"({"ratingAverage": 4.5, "totalNumberOfRatings": 12.5})", 4.5, std::nullopt},
        {R"({"totalNumberOfRatings": 1e30})", std::nullopt, std::nullopt},
        {R"({"totalNumberOfRatings": 18446744073709551615})", std::nullopt, std::nullopt},
        {R"({"ratingAverage": null, "totalNumberOfRatings": true})", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        ProductPageReading reading = AppStoreProductPage::parse(
            pageWithShelves(R"("productRatings": {"items": [)" + c.ratings + "]}"));
        EXPECT_EQ(reading.rating, c.rating) << c.ratings;
        EXPECT_EQ(reading.ratingCount, c.count) << c.ratings;
    }

    // The argument is JSON, not plain text, so a string needs its own quotes. That is what lets
    // the last check pass the bare number 512.
    auto version = [](std::string_view subtitle) {
        return AppStoreProductPage::parse(
                   pageWithShelves(R"("mostRecentVersion": {"items": [{"primarySubtitle": )" +
                                   std::string(subtitle) + "}]}"))
            .version;
    };
    EXPECT_EQ(version(R"("Version 5.12.1")"), "5.12.1");
    // Without a dot there is no version, so a subtitle that says only "Version 7" gives none.
    EXPECT_EQ(version(R"("Version 7")"), std::nullopt);
    EXPECT_EQ(version("512"), std::nullopt);
}

TEST(AppStoreProductPage, VersionNumberIsTheFirstDottedRunOfDigits) {
    // A version is digits, a dot and digits, with further dotted groups as long as they go on. In
    // "1.x 2.3" the 1 has no digit after its dot, so the search goes on and finds 2.3; "1.2a.3"
    // stops at the letter and gives 1.2. A final dot is left out, as in "3.4.". Bytes that are not
    // UTF-8 only separate. The literal with FF is split in two because a hex escape would
    // otherwise take the following 1 as one more digit.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"Version 5.12.1", "5.12.1"},
        {"Versión 2.0 (beta)", "2.0"},
        {"7", std::nullopt},
        {"Version 7", std::nullopt},
        {"", std::nullopt},
        {"1.", std::nullopt},
        {".5", std::nullopt},
        {"v.2", std::nullopt},
        {"1..2", std::nullopt},
        {"build 7, version 3.4.", "3.4"},
        {"1.x 2.3", "2.3"},
        {"12.34.56.78.9", "12.34.56.78.9"},
        {"1.2a.3", "1.2"},
        // Digits are Unicode decimal digits, not ASCII only.
        {"الإصدار ٣.١٤", "٣.١٤"},
        {"Version １.２", "１.２"},
        {"\xFF"
         "1.2\xFE",
         "1.2"},
    };
    for (const auto& [text, version] : cases)
        EXPECT_EQ(AppStoreProductPage::versionNumber(text), version) << text;

    // A long run without a dot is read in one pass.
    EXPECT_EQ(AppStoreProductPage::versionNumber(std::string(1'000'000, '7') + " 1.0"), "1.0");
}

TEST(AppStoreProductPage, ScriptBytesThatAreNotUTF8AreReadAsReplacementCharacters) {
    // E9 is a lone byte, and F0 9F is the start of a four-byte character that breaks off. Each
    // becomes a single replacement character, so the two bytes of the second give one and not two.
    // The page stays readable instead of being refused as not JSON.
    ProductPageReading reading = AppStoreProductPage::parse(pageWith(
        "{\"data\": [{\"data\": {\"lockup\": {\"title\": \"Caf\xE9\", \"subtitle\": \"\xF0\x9F\"}}}]}"));
    EXPECT_EQ(reading.name, "Caf\uFFFD");
    EXPECT_EQ(reading.subtitle, "\uFFFD");
}

// Truncated and damaged pages: either a reading or a ParseError, never anything else.
TEST(AppStoreProductPage, DamagedPagesOnlyEverThrowParseError) {
    const std::string body = fixture("whatsapp-hk.html");
    // Catches ParseError only; anything else thrown gets through to EXPECT_NO_THROW and fails the
    // test.
    auto survives = [](const std::string& damaged) {
        try {
            AppStoreProductPage::parse(damaged);
        } catch (const ParseError&) {
        }
    };
    // The description of the damage is printed on failure, because the damaged page itself would
    // be too long to tell what was changed.
    testing::forEachDamagedCopy(body, 7, 300, 17, [&](const std::string& damaged, const std::string& how) {
        EXPECT_NO_THROW(survives(damaged)) << how;
    });
    // Nesting that is never closed, inside a script that is. The reader must turn it into a
    // ParseError without using up the stack, which no catch could recover from.
    EXPECT_NO_THROW(survives(pageWith(std::string(100000, '['))));
    EXPECT_NO_THROW(survives(pageWith(std::string(100000, '{'))));
}

}  // namespace AppStoreProductPageTests
}  // namespace quorvel
