/*
 * Checks the App Store lookup from both ends: the request built from ids and a country, and the
 * answer parsed into a map of readings keyed by app id. Recorded answers show that real data reads
 * as expected, while short hand-written ones, built by the helpers below, isolate one rule at a
 * time. Those rules come in layers: an unreadable answer throws, an element without a usable id or
 * name is skipped, and a member of the wrong type only leaves its own field empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Base/ParseError.h"
#include "support/Fixtures.h"
#include "support/Values.h"

namespace quorvel {
namespace {

using testvalues::thrown;

// One lookup answer holding the given result elements.
std::string answer(const std::string& results) {
    // resultCount stays 1 however many elements are passed. Tests that expect two readings use it
    // as well, so the parser must go by the list and not by this number.
    return "{\"resultCount\":1,\"results\":[" + results + "]}";
}

// A reading with a name and every other field empty.
LookupReading named(std::string name) {
    // Tests compare a whole reading with this one, which also proves that no other field was
    // filled.
    LookupReading reading;
    reading.name = std::move(name);
    return reading;
}

// Parses a single element and returns its reading whatever its id is. ASSERT_EQ cannot be used in
// a function that returns a value, so after a failed check an empty map gives a blank reading
// instead of a read past its end.
LookupReading only(const std::string& element) {
    std::map<std::string, LookupReading> readings = ITunesLookup::parse(answer(element));
    EXPECT_EQ(readings.size(), 1u) << element;
    return readings.empty() ? LookupReading{} : readings.begin()->second;
}

TEST(URLPart, KeepsUnreservedCharactersAndCommas) {
    // Encoding works on the UTF-8 bytes, so "é" gives the two groups %C3%A9. Commas stay because
    // the lookup address separates ids with them. A text that is not valid UTF-8 gives an empty
    // result as a whole: "a\xFF" loses its "a" too.
    const std::pair<std::string, std::string> cases[] = {
        {"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~,",
         "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~,"},
        {"1,2,3", "1,2,3"},
        {"a b", "a%20b"},
        {"a&b=c#d+e/f?", "a%26b%3Dc%23d%2Be%2Ff%3F"},
        {"é☕", "%C3%A9%E2%98%95"},
        {"", ""},
        // Not UTF-8: nothing can be encoded.
        {"a\xFF", ""},
        {"\xC3", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(urlPart(text), expected) << text;
}

TEST(ITunesLookup, RequestJoinsIdsWithLiteralCommasAndLowerCasesTheCountry) {
    HTTPRequest request = ITunesLookup::request({"310633997", "803453959"}, "HK");
    EXPECT_EQ(request.url,
              "https://itunes.apple.com/lookup?id=310633997,803453959&country=hk&entity=software");
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.body, std::nullopt);
    // The whole map is compared, so an added header fails here as well as a changed one.
    EXPECT_EQ(request.headers,
              (std::map<std::string, std::string>{
                  {"User-Agent",
                   "Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0) AppleWebKit/605.1.15 (KHTML, like Gecko) "
                   "Version/17.0 Safari/605.1.15"}}));
    EXPECT_EQ(request.host(), "itunes.apple.com");
}

TEST(ITunesLookup, RequestCannotBeReshapedByItsValues) {
    // The ids are encoded one by one and then joined, so "&" and "=" inside an id become %26 and
    // %3D and cannot start a parameter of their own, while the joining comma stays literal.
    EXPECT_EQ(ITunesLookup::request({"1&entity=x", "2 3"}, "u/s").url,
              "https://itunes.apple.com/lookup?id=1%26entity%3Dx,2%203&country=u%2Fs&entity=software");
}

TEST(ITunesLookup, ReadsTheRecordedHongKongAnswer) {
    std::map<std::string, LookupReading> readings =
        ITunesLookup::parse(fixtures::storeFixture("appstore-lookup/hk-lookup-2018.json"));
    ASSERT_EQ(readings.size(), 1u);
    const LookupReading& whatsApp = readings.at("310633997");
    EXPECT_EQ(whatsApp.name, "WhatsApp Messenger");
    EXPECT_EQ(whatsApp.version, "2.18.10");
    // Checking both ends shows that the long text was read in full without repeating it here.
    EXPECT_TRUE(whatsApp.description.starts_with("WhatsApp Messenger is a FREE messaging app"));
    EXPECT_TRUE(whatsApp.description.ends_with("iPod and iPad are not supported devices."));
    ASSERT_EQ(whatsApp.screenshots.size(), 3u);
    EXPECT_EQ(whatsApp.screenshots[0],
              "http://is1.mzstatic.com/image/thumb/Purple69/v4/3e/d7/c0/3ed7c014-0654-8aab-0d55-90b973d3c17a/"
              "source/"
              "392x696bb.jpg");
    EXPECT_EQ(whatsApp.rating, 4.0);
    EXPECT_EQ(whatsApp.ratingCount, 98311);
    // From artworkUrl100, asked at 128 pixels.
    EXPECT_EQ(whatsApp.icon,
              "http://is4.mzstatic.com/image/thumb/Purple118/v4/21/7d/73/"
              "217d732b-ff72-da3e-c7e8-bc8f425ec909/source/"
              "128x128bb.png");
    ASSERT_EQ(whatsApp.languages.size(), 39u);
    EXPECT_EQ((std::vector<std::string>(whatsApp.languages.begin(), whatsApp.languages.begin() + 4)),
              (std::vector<std::string>{"ar", "bn", "ca", "hr"}));
    EXPECT_EQ(whatsApp.languages.back(), "vi");
    EXPECT_EQ(whatsApp.kind, "software");
    // The device flags come from supportedDevices. An app that runs on iPhone but not on iPad
    // belongs to the App Store.
    EXPECT_TRUE(whatsApp.runsOniPhone);
    EXPECT_FALSE(whatsApp.runsOniPad);
    EXPECT_EQ(whatsApp.appleStore(), Store::appStore);
    EXPECT_EQ(whatsApp.face(), (AppFace{whatsApp.icon, 4.0, 98311}));
}

TEST(ITunesLookup, ReadsTheRecordedMacAnswers) {
    // What differs between the two Mac answers. Everything they share, such as the kind and the
    // missing device support, is checked once in the loop.
    struct Case {
        const char* file;
        const char* id;
        const char* name;
        const char* version;
        double rating;
        int64_t ratingCount;
        std::vector<std::string> languages;
        const char* icon;
    };
    const Case cases[] = {
        {"appstore-lookup/mac-slack-lookup-2018.json",
         "803453959",
         "Slack",
         "3.3.3",
         4,
         1467,
         {"en", "fr", "de", "ja", "es"},
         "https://is4-ssl.mzstatic.com/image/thumb/Purple128/v4/84/94/74/"
         "84947420-25dc-35e2-2761-9fa2b583c0a5/"
         "source/128x128bb.png"},
        {"other/mac-itunes-search-bbedit-2020.json",
         "404009241",
         "BBEdit",
         "13.1.3",
         0,
         0,
         {"en"},
         "https://is5-ssl.mzstatic.com/image/thumb/Purple114/v4/b9/5d/a8/"
         "b95da808-2eea-5edd-0715-b0e13fd43f44/"
         "source/128x128bb.png"},
    };
    for (const Case& c : cases) {
        // The checks are shared by both files, so the trace tells which one failed.
        SCOPED_TRACE(c.file);
        std::map<std::string, LookupReading> readings = ITunesLookup::parse(fixtures::storeFixture(c.file));
        ASSERT_EQ(readings.size(), 1u);
        // The map is keyed by the id as text, though trackId is a number in the answer.
        ASSERT_EQ(readings.count(c.id), 1u);
        const LookupReading& app = readings.at(c.id);
        EXPECT_EQ(app.name, c.name);
        EXPECT_EQ(app.version, c.version);
        EXPECT_EQ(app.rating, c.rating);
        EXPECT_EQ(app.ratingCount, c.ratingCount);
        // Slack's "en", "fr", "de", "ja", "es" is not alphabetical, so this also holds the parser
        // to the order of the answer.
        EXPECT_EQ(app.languages, c.languages);
        EXPECT_EQ(app.icon, c.icon);
        EXPECT_EQ(app.kind, "mac-software");
        EXPECT_FALSE(app.runsOniPhone);
        EXPECT_FALSE(app.runsOniPad);
        // Both device flags are false here, so the store follows from the kind alone.
        EXPECT_EQ(app.appleStore(), Store::mac);
        EXPECT_FALSE(app.screenshots.empty());
        EXPECT_FALSE(app.description.empty());
    }
}

TEST(ITunesLookup, EmptyResultsGiveAnEmptyMap) {
    // No match is a normal answer. Only a missing results list, or one that is no list, is an
    // error.
    EXPECT_TRUE(ITunesLookup::parse("{\"resultCount\":0,\"results\":[]}").empty());
}

TEST(ITunesLookup, ElementsWithoutAnIntegerIdOrATextNameAreSkipped) {
    // In turn: an id given as text, no name, a fractional id, a name that is a number, and two
    // elements that are no objects. Each is dropped by itself, and the elements after it are still
    // read.
    std::map<std::string, LookupReading> readings = ITunesLookup::parse(
        answer("{\"trackId\":\"11\",\"trackName\":\"Text id\"},"
               "{\"trackId\":12},"
               "{\"trackId\":13.5,\"trackName\":\"Real id\"},"
               "{\"trackId\":14,\"trackName\":14},"
               "\"not an object\",null,"
               "{\"trackId\":15,\"trackName\":\"Kept\"},"
               "{\"trackId\":16,\"trackName\":\"First\"},{\"trackId\":16,\"trackName\":\"Second\"}"));
    ASSERT_EQ(readings.size(), 2u);
    EXPECT_EQ(readings.at("15").name, "Kept");
    // A later element with the same id replaces an earlier one.
    EXPECT_EQ(readings.at("16").name, "Second");
}

TEST(ITunesLookup, AnElementWithOnlyIdAndName) {
    LookupReading bare = only("{\"trackId\":1,\"trackName\":\"Bare\"}");
    EXPECT_EQ(bare, named("Bare"));
    // With neither kind nor devices to go by, the App Store is the default.
    EXPECT_EQ(bare.appleStore(), Store::appStore);
    EXPECT_TRUE(bare.face().empty());
}

TEST(ITunesLookup, MembersOfTheWrongTypeCountAsAbsent) {
    // Nothing is converted: the number 3 does not become a version text, "4.5" does not become a
    // rating, and 12.5 is no count. The "iPad" key does not set the flag either, since
    // supportedDevices has to be a list.
    LookupReading reading = only(
        "{\"trackId\":1,\"trackName\":\"A\",\"version\":3,\"description\":[\"x\"],"
        "\"screenshotUrls\":[\"https://a.example/1.png\",7],\"averageUserRating\":\"4.5\","
        "\"userRatingCount\":12.5,\"languageCodesISO2A\":\"EN\",\"kind\":1,\"supportedDevices\":{\"iPad\":1}"
        "}");
    EXPECT_EQ(reading, named("A"));
}

TEST(ITunesLookup, IconComesFromTheFirstArtworkPresent) {
    // artworkUrl100 is preferred, then artworkUrl512, then artworkUrl60, whatever their order in
    // the answer: the first case lists the 100 one last and still takes it. The part after the
    // last slash is replaced, so ".../c/100.jpg" becomes ".../c/128x128bb.png".
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"\"artworkUrl60\":\"https://i.example/a/60.jpg\",\"artworkUrl512\":\"https://i.example/b/512.jpg\","
         "\"artworkUrl100\":\"https://i.example/c/100.jpg\"",
         "https://i.example/c/128x128bb.png"},
        {"\"artworkUrl60\":\"https://i.example/a/60.jpg\",\"artworkUrl512\":\"https://i.example/b/512.jpg\"",
         "https://i.example/b/128x128bb.png"},
        {"\"artworkUrl60\":\"https://i.example/a/60.jpg\"", "https://i.example/a/128x128bb.png"},
        // The first one present decides, even when it is unusable.
        {"\"artworkUrl100\":5,\"artworkUrl60\":\"https://i.example/a/60.jpg\"", std::nullopt},
        {"\"artworkUrl100\":\"no slash\",\"artworkUrl60\":\"https://i.example/a/60.jpg\"", std::nullopt},
    };
    for (const auto& [members, icon] : cases)
        EXPECT_EQ(only("{\"trackId\":1,\"trackName\":\"A\"," + members + "}").icon, icon) << members;
}

TEST(ITunesLookup, DevicesAndKindDecideTheAppleStore) {
    struct Case {
        std::string members;
        bool iPhone;
        bool iPad;
        Store store;
    };
    // The iPad store needs iPad support without iPhone support. The Mac kind outranks the devices,
    // and an app with neither device falls back to the App Store. Device names are matched by
    // case, so "ipad-lower" sets no flag.
    const Case cases[] = {
        {"\"supportedDevices\":[\"iPhone15-iPhone15\",\"iPadPro-iPadPro\"]", true, true, Store::appStore},
        {"\"supportedDevices\":[\"iPadAir3-iPadAir3\",\"iPad71-iPad71\"]", false, true, Store::iPad},
        {"\"supportedDevices\":[\"iPhone15-iPhone15\",\"Watch4-Watch4\"]", true, false, Store::appStore},
        {"\"supportedDevices\":[\"AppleTV5-AppleTV5\"]", false, false, Store::appStore},
        {"\"kind\":\"mac-software\",\"supportedDevices\":[\"iPadAir3-iPadAir3\"]", false, true, Store::mac},
        {"\"kind\":\"software\",\"supportedDevices\":[\"ipad-lower\"]", false, false, Store::appStore},
    };
    for (const Case& c : cases) {
        LookupReading reading = only("{\"trackId\":1,\"trackName\":\"A\"," + c.members + "}");
        EXPECT_EQ(reading.runsOniPhone, c.iPhone) << c.members;
        EXPECT_EQ(reading.runsOniPad, c.iPad) << c.members;
        EXPECT_EQ(reading.appleStore(), c.store) << c.members;
    }
}

TEST(ITunesLookup, LanguageCodesAreLowerCasedInOrder) {
    // An empty code is kept as an empty text rather than dropped, so the result has as many
    // entries as the answer.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"[\"EN\",\"Fr\",\"de\",\"ZH\"]", {"en", "fr", "de", "zh"}},
        // Codes of other lengths and beyond ASCII are lowered too.
        {"[\"E\",\"\",\"EN-GB\",\"\u00C9S\",\"\u00C9\",\"Z1\"]",
         {"e", "", "en-gb", "\u00E9s", "\u00E9", "z1"}},
        {"[]", {}},
    };
    for (const auto& [codes, lowered] : cases)
        EXPECT_EQ(only("{\"trackId\":1,\"trackName\":\"A\",\"languageCodesISO2A\":" + codes + "}").languages,
                  lowered)
            << codes;
}

TEST(ITunesLookup, ListsOfTextsAreTakenWholeOrNotAtAll) {
    // One element of another type anywhere in a list leaves the list empty, the devices unread.
    const std::string lists[] = {
        "\"screenshotUrls\":[\"https://a.example/1.png\",\"https://a.example/2.png\",null]",
        "\"screenshotUrls\":{\"a\":\"https://a.example/1.png\"}",
        "\"languageCodesISO2A\":[\"EN\",\"FR\",[\"DE\"]]",
        "\"languageCodesISO2A\":[7,\"EN\"]",
        "\"supportedDevices\":[\"iPhone15-iPhone15\",\"iPadPro-iPadPro\",1]",
        "\"supportedDevices\":[\"iPadPro-iPadPro\",{}]",
    };
    // Comparing with named("A") shows two things: the good entries before the odd one are dropped
    // as well, and the element itself survives with its name.
    for (const std::string& list : lists)
        EXPECT_EQ(only("{\"trackId\":1,\"trackName\":\"A\"," + list + "}"), named("A")) << list;
}

TEST(ITunesLookup, ARepeatedMemberCountsWithItsLastValue) {
    // The last value counts even when it is unusable: the 7 after the language list leaves
    // languages empty instead of bringing "EN" and "FR" back. The same goes for devices, where
    // only the iPad of the second list is set and the iPhone of the first leaves no trace.
    LookupReading reading = only(
        "{\"trackId\":2,\"trackName\":\"First\",\"trackId\":1,\"trackName\":\"Last\","
        "\"screenshotUrls\":[\"https://a.example/1.png\"],\"screenshotUrls\":[\"https://a.example/2.png\"],"
        "\"languageCodesISO2A\":[\"EN\",\"FR\"],\"languageCodesISO2A\":7,"
        "\"supportedDevices\":[\"iPhone15-iPhone15\"],\"supportedDevices\":[\"iPad71-iPad71\"]}");
    LookupReading expected = named("Last");
    expected.screenshots = {"https://a.example/2.png"};
    expected.runsOniPad = true;
    EXPECT_EQ(reading, expected);
    // The reading is filed under the last id, 1, and not under the 2 that was met first.
    EXPECT_EQ(ITunesLookup::parse(
                  answer("{\"trackId\":2,\"trackName\":\"First\",\"trackId\":1,\"trackName\":\"Last\"}"))
                  .count("1"),
              1u);
}

TEST(ITunesLookup, ALaterElementOfAnIdReplacesTheEarlierReadingWhole) {
    std::map<std::string, LookupReading> readings = ITunesLookup::parse(answer(
        "{\"trackId\":16,\"trackName\":\"First\",\"version\":\"1.0\",\"languageCodesISO2A\":[\"EN\"],"
        "\"supportedDevices\":[\"iPhone15-iPhone15\"],\"artworkUrl100\":\"https://i.example/c/100.jpg\"},"
        "{\"trackId\":17,\"trackName\":\"Other\"},"
        "{\"trackId\":16,\"trackName\":\"Second\",\"screenshotUrls\":[\"https://a.example/1.png\"]}"));
    ASSERT_EQ(readings.size(), 2u);
    // Version, language, iPhone flag and icon were given only by the first element 16. They must
    // be empty here, as the two readings are not merged.
    LookupReading expected = named("Second");
    expected.screenshots = {"https://a.example/1.png"};
    EXPECT_EQ(readings.at("16"), expected);
    EXPECT_EQ(readings.at("17"), named("Other"));
}

TEST(ITunesLookup, UnreadableAnswersThrow) {
    // Two kinds of error: text the JSON reader refuses is malformed, and valid JSON of the wrong
    // shape is missing the part it lacks, the root object or the results list. 1e999 is too large
    // for a double, so it spoils the whole answer instead of just its element. A null results
    // counts as missing.
    const std::pair<std::string, ParseError> cases[] = {
        {"", ParseError::malformed("not JSON")},
        {"<html><body>Service Unavailable</body></html>", ParseError::malformed("not JSON")},
        {"{\"results\":[", ParseError::malformed("not JSON")},
        {"{\"results\":[{\"trackId\":1e999}]}", ParseError::malformed("not JSON")},
        {"[]", ParseError::missing("root")},
        {"\"results\"", ParseError::missing("root")},
        {"{}", ParseError::missing("results")},
        {"{\"results\":{}}", ParseError::missing("results")},
        {"{\"results\":null}", ParseError::missing("results")},
    };
    for (const auto& [body, error] : cases)
        EXPECT_EQ(thrown<ParseError>([body = body] { ITunesLookup::parse(body); }), error) << body;
}

}  // namespace
}  // namespace quorvel
