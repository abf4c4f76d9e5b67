/*
 * Checks how a Google Play details page is turned into listing fields, a small face (icon, rating,
 * count) and a plain description. Most tests fill an app block by index path with put(), wrap it
 * in a page with pageWith() and hand the text to the readers, so finding the block in the page is
 * tested along with reading it. Recorded pages check the same readers against real content. The
 * last tests feed in error pages, cut pages and damaged pages, where failure must come as a
 * ParseError. parse() insists on a name; face() and description() do without one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/ListingHash.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/GooglePlay/PlayDetails.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "support/AnswerValues.h"
#include "support/Fixtures.h"
#include "support/JSONBuild.h"
#include "support/Values.h"

namespace quorvel {
namespace PlayDetailsTests {

using Fields = std::map<ListingField, std::string>;

std::string handMade(const std::string& name) {
    return fixtures::handMade("play-details", name);
}

using quorvel::testing::put;

// A details page whose only data block is "ds:5" with the given app block at (1, 2).
std::string pageWith(const JSON& app) {
    JSON data;
    put(data, {1, 2}, app);
    // The wrapper keeps the shape of the recorded pages: the truncation test looks for the same
    // opening call and the same sideChannel ending there.
    return "<!doctype html><html><head><title>Test - Apps on Google Play</title></head><body>"
           "<script class=\"ds:5\" nonce=\"n\">AF_initDataCallback({key: 'ds:5', hash: '7', data:" +
           data.dump() + ", sideChannel: {}});</script></body></html>";
}

// parse() throws when the name at [0][0] is missing, so tests of other fields start from this
// block.
JSON namedApp(const std::string& name = "Test App") {
    JSON app;
    put(app, {0, 0}, name);
    return app;
}

// The result is a temporary map, and its [] gives an empty string for an absent field. Tests that
// expect a field to be absent therefore use find() or contains().
Fields fieldsOf(const JSON& app) {
    return PlayDetails::parse(pageWith(app)).fields;
}

// Gives the error's case, or nullopt when the body returns normally. Comparing the case also
// compares what it carries, such as the status 502 or the path of the missing part.
template <typename F>
std::optional<ParseError::Case> errorOf(F&& body) {
    std::optional<ParseError> error = testvalues::thrown<ParseError>(body);
    if (!error)
        return std::nullopt;
    return error->value();
}

TEST(PlayDetailsRequest, AsksForThePackageInTheMarket) {
    HTTPRequest request = PlayDetails::request("com.example.app", "de", "de");
    EXPECT_EQ(request.method, "GET");
    // The market is put in upper case for gl, while the language goes into hl as given.
    EXPECT_EQ(request.url, "https://play.google.com/store/apps/details?id=com.example.app&hl=de&gl=DE");
    EXPECT_EQ(request.headers,
              (std::map<std::string, std::string>{{"User-Agent", std::string(StoreConstants::chromeUA)}}));
    EXPECT_FALSE(request.body);
}

TEST(PlayDetailsRequest, KeepsTheLanguageAndEncodesEveryValue) {
    EXPECT_EQ(PlayDetails::request("com.a", "pt-BR", "br").url,
              "https://play.google.com/store/apps/details?id=com.a&hl=pt-BR&gl=BR");
    // Each reserved character is percent-encoded, and a space becomes %20. Without this, the "&"
    // in the id would start a new parameter and the "#" would cut the query short.
    EXPECT_EQ(PlayDetails::request("a&b=c#d+e", "en/x y", "us").url,
              "https://play.google.com/store/apps/details?id=a%26b%3Dc%23d%2Be&hl=en%2Fx%20y&gl=US");
}

// What one recorded page must give. The description is checked by its start, its end and its
// number of line breaks, so descriptionLines is one less than the number of lines: 31 breaks make
// 32 lines.
struct RecordedPage {
    const char* file;
    Fields fields;
    AppFace face;
    const char* descriptionStart;
    const char* descriptionEnd;
    size_t descriptionLines;
};

class PlayDetailsRecorded : public ::testing::TestWithParam<RecordedPage> {};

TEST_P(PlayDetailsRecorded, ReadsTheListingFaceAndDescription) {
    const RecordedPage& page = GetParam();
    const std::string body = fixtures::storeFixture(std::string("play-details/") + page.file);

    // The maps are compared whole, so a field too many fails just like a field too few. That is
    // how the page without a version number is checked.
    EXPECT_EQ(PlayDetails::parse(body).fields, page.fields);
    // The face keeps the rating as the page gives it, 4.315863 for the first page, where the
    // listing fields hold the rounded text "4.3".
    EXPECT_EQ(PlayDetails::face(body), page.face);

    std::optional<std::string> description = PlayDetails::description(body);
    // Stops the test here if there is no description, because the lines below read through the
    // optional.
    ASSERT_TRUE(description);
    EXPECT_TRUE(description->starts_with(page.descriptionStart)) << description->substr(0, 200);
    EXPECT_TRUE(description->ends_with(page.descriptionEnd))
        << description->substr(description->size() - 200);
    EXPECT_EQ(std::count(description->begin(), description->end(), '\n'), page.descriptionLines);
    // No tag may survive in the plain text of these pages.
    EXPECT_EQ(description->find('<'), std::string::npos);
}

// The hashes were worked out apart from the code under test: SHA-256 of the description (entities
// decoded, NFC, white space collapsed) and of the screenshot addresses cut before "=", one a line.
INSTANTIATE_TEST_SUITE_P(
    Pages, PlayDetailsRecorded,
    ::testing::Values(
        RecordedPage{
            "minecraft-en-us-2026.html",
            {
                {ListingField::name, "Minecraft: Dream it, Build it!"},
                {ListingField::version, "1.26.32.2"},
                {ListingField::descriptionHash,
                 "5d15096f7ffbc4ccee879f8a70730307dde34e562e9b32cc0f585d9edf2f1198"},
                {ListingField::screenshotsHash,
                 "32ca47ba1db7e8b6739dee7088b65ec829bc596da31c2830bb289a717ace1c06"},
                {ListingField::shortDescription,
                 "Millions of crafters have smashed billions of blocks! Now you can join the fun!"},
                {ListingField::rating, "4.3"},
                {ListingField::ratingCount, "5715302"},
                {ListingField::installs, "50000000"},
            },
            AppFace{"https://play-lh.googleusercontent.com/tI4StRSPVhpGJH5R013naszLUawOjao1ya8FvyaNO7XY_"
                    "cJFHFqo1EFaEJv_7zz3rRJ5lEpLiw14ZqQLCOYc=s128",
                    4.315863, 5715302},
            "Dive into an open world of building, crafting, and survival in the ultimate sandbox adventure.",
            "visit: https://help.minecraft.net/hc/en-us/articles/4409172223501 \n\n"
            "*Realms & Realms Plus: Try a free 30-day trial in-app.",
            31,
        },
        RecordedPage{
            "google-translate-en-us-2026.html",
            {
                // The page shows no version number for this app.
                {ListingField::name, "Google Translate"},
                {ListingField::descriptionHash,
                 "5a8604a7aac0a54199f9927ef637610c9c8213e7b907443c83ef25580dee2f54"},
                {ListingField::screenshotsHash,
                 "3548efcdb0921a5e705647bb5caa515259ecb15836b6016659444a5ba425a9e4"},
                {ListingField::shortDescription, "The world is closer than ever with over 100 languages"},
                {ListingField::rating, "4.3"},
                {ListingField::ratingCount, "9039805"},
                {ListingField::installs, "1000000000"},
            },
            AppFace{"https://play-lh.googleusercontent.com/"
                    "muIZuJn9awFB9XWa4g0aiqFxHbgAFVVfHVQrEmos46v29NfyZX5z1n1"
                    "ZYBjH3Zvg80Dm90TI2ZdQZMr2cLMcCg=s128",
                    4.26508, 9039805},
            "\u2022 Text translation: Translate between 108 languages by typing\n\u2022 Tap to Translate: "
            "Copy text",
            "\u2022 Contacts for setup and management of your account\n\n"
            "*Note: The app may be used even if optional permissions are not granted.",
            21,
        }));

TEST(PlayDetailsParse, ReadsEveryFieldOfAnAppBlock) {
    JSON app = namedApp("Tom &amp; Jerry");
    put(app, {73, 0, 1}, "Chase &lt;fast&gt;");
    // This text reaches the hash with its tags kept, the entity decoded, and both the three spaces
    // and the line break reduced to one space each: "A <b>big</b> & bold text".
    put(app, {72, 0, 1}, "A <b>big</b>   &amp; bold\ntext");
    put(app, {78, 0}, JSON::array());
    // One address ends in a size and the next has none. The hash uses what stands before "=", so a
    // page that only asks for another picture size does not look like a changed listing.
    put(app, {78, 0, 0, 3, 2}, "https://play-lh.googleusercontent.com/one=w526-h296");
    put(app, {78, 0, 1, 3, 2}, "https://play-lh.googleusercontent.com/two");
    put(app, {51, 0, 1}, 4.0);
    put(app, {51, 2, 1}, 1234);
    put(app, {13, 1}, 10000000);
    // The version lies three arrays deep under a key of an object; the key's name does not matter
    // when there is only one.
    put(app, {112}, JSON::object({{"k", JSON::parse(R"([[["3.1.4"]]])")}}));

    EXPECT_EQ(fieldsOf(app),
              (Fields{
                  {ListingField::name, "Tom & Jerry"},
                  {ListingField::version, "3.1.4"},
                  {ListingField::descriptionHash, ListingHash::text("A <b>big</b> & bold text")},
                  {ListingField::screenshotsHash, ListingHash::screenshots({"https://play-lh."
                                                                            "googleusercontent.com/one",
                                                                            "https://play-lh."
                                                                            "googleusercontent.com/two"})},
                  {ListingField::shortDescription, "Chase <fast>"},
                  {ListingField::rating, "4.0"},
                  {ListingField::ratingCount, "1234"},
                  {ListingField::installs, "10000000"},
              }));
}

TEST(PlayDetailsParse, ANameAloneIsAListing) {
    // The name is the one part parse() demands. Missing parts leave their field out of the map;
    // they are not stored as empty text.
    EXPECT_EQ(fieldsOf(namedApp()), (Fields{{ListingField::name, "Test App"}}));
}

TEST(PlayDetailsParse, RatingHasOneDecimalWithAPoint) {
    struct Case {
        JSON rating;
        std::optional<std::string> text;
    };
    // The rating is rounded to one decimal, which is always written: 4 gives "4.0", 4.56 gives
    // "4.6" and 4.96 carries over to "5.0". Zero is a rating like any other and gives "0.0". A
    // number inside a string is not read.
    const std::vector<Case> cases = {
        {4, "4.0"},    {4.56, "4.6"},         {4.04, "4.0"},           {0, "0.0"},
        {4.96, "5.0"}, {"4.5", std::nullopt}, {nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        JSON app = namedApp();
        put(app, {51, 0, 1}, c.rating);
        Fields fields = fieldsOf(app);
        auto found = fields.find(ListingField::rating);
        EXPECT_EQ(found == fields.end() ? std::nullopt : std::optional(found->second), c.text) << c.rating;
    }
}

TEST(PlayDetailsParse, CountsMustBeWholeNumbers) {
    struct Case {
        JSON value;
        std::optional<std::string> text;
    };
    // A decimal without a fraction is accepted, so 1234.0 gives "1234", but 1234.5 is dropped and
    // not rounded. The largest int64_t still fits; 18446744073709551615 and 1e300 do not, and they
    // leave the field out instead of being held at the limit.
    const std::vector<Case> cases = {
        {1234, "1234"},
        {1234.0, "1234"},
        {1234.5, std::nullopt},
        {"1,234", std::nullopt},
        {JSON::array({1234}), std::nullopt},
        {true, std::nullopt},
        {9223372036854775807LL, "9223372036854775807"},
        {18446744073709551615ULL, std::nullopt},
        {1e300, std::nullopt},
    };
    for (const Case& c : cases) {
        JSON app = namedApp();
        // The rating count and the installs follow one rule, so the same value goes into both
        // places.
        put(app, {51, 2, 1}, c.value);
        put(app, {13, 1}, c.value);
        Fields fields = fieldsOf(app);
        for (ListingField field : {ListingField::ratingCount, ListingField::installs}) {
            auto found = fields.find(field);
            EXPECT_EQ(found == fields.end() ? std::nullopt : std::optional(found->second), c.text)
                << c.value << " " << storedValue(field);
        }
    }
}

TEST(PlayDetailsParse, VersionIsTheFirstDottedNumberByKey) {
    struct Case {
        const char* what;
        JSON values;
        std::optional<std::string> version;
    };
    // Keys are tried in sorted order, not in the order written: "m" comes before "z" and gives
    // 2.0. The whole text must be digits joined by dots, so "1.2 beta", "3", "1." and "v1.2" are
    // all passed over. An array in place of the object gives no version and no error.
    const std::vector<Case> cases = {
        {"keys in text order", JSON::parse(R"({"b": [[["Varies with device"]]], "a": [[["2.10.3"]]]})"),
         "2.10.3"},
        {"first match by key", JSON::parse(R"({"z": [[["1.0"]]], "m": [[["2.0"]]]})"), "2.0"},
        {"no dotted number", JSON::parse(R"({"x": [[["1.2 beta"]]], "y": [[["3"]]]})"), std::nullopt},
        {"dot at the end", JSON::parse(R"({"x": [[["1."]]], "y": [[["v1.2"]]]})"), std::nullopt},
        {"not an object", JSON::parse(R"([[[["1.2"]]]])"), std::nullopt},
    };
    for (const Case& c : cases) {
        JSON app = namedApp();
        put(app, {112}, c.values);
        Fields fields = fieldsOf(app);
        auto found = fields.find(ListingField::version);
        EXPECT_EQ(found == fields.end() ? std::nullopt : std::optional(found->second), c.version) << c.what;
    }
}

TEST(PlayDetailsParse, VersionOfThePagesThatLeaveTheKeyedValuesOut) {
    JSON app = namedApp();
    // A second place for the version, read when the keyed values give none.
    put(app, {140, 0, 0, 0}, "1.26.32.2");
    EXPECT_EQ(fieldsOf(app)[ListingField::version], "1.26.32.2");

    // The block now holds both versions, and the keyed one wins over the one set above.
    put(app, {112}, JSON::parse(R"({"a": [[["2.0.1"]]]})"));
    EXPECT_EQ(fieldsOf(app)[ListingField::version], "2.0.1");

    // A text that is no dotted number is refused in the second place as well, so the field stays
    // away instead of holding "Varies with device".
    JSON varies = namedApp();
    put(varies, {140, 0, 0, 0}, "Varies with device");
    EXPECT_FALSE(fieldsOf(varies).contains(ListingField::version));
}

TEST(PlayDetailsParse, ScreenshotsWithoutAddressesGiveNoHash) {
    JSON app = namedApp();
    // Four entries that each lack an address in their own way: the inner list is too short, the
    // entry is too short, the entry is a text, and the address is a number. None of them is an
    // error, but with no address at all there is nothing to hash.
    put(app, {78, 0},
        JSON::parse(R"([[null, null, null, [1, 2]], [0], "x", [null, null, null, [null, null, 7]]])"));
    EXPECT_FALSE(fieldsOf(app).contains(ListingField::screenshotsHash));

    // A usable entry after the four bad ones. They are skipped, and the hash equals that of a list
    // with this one address.
    put(app, {78, 0, 4, 3, 2}, "https://play-lh.googleusercontent.com/only=w1");
    EXPECT_EQ(fieldsOf(app)[ListingField::screenshotsHash],
              ListingHash::screenshots({"https://play-lh.googleusercontent.com/only"}));
}

TEST(PlayDetailsParse, TheHashKeepsTagsAndDecodesEntities) {
    auto hashOf = [](const std::string& description) {
        JSON app = namedApp();
        put(app, {72, 0, 1}, description);
        return fieldsOf(app)[ListingField::descriptionHash];
    };
    // Both texts become "Fish & chips" before hashing, one by decoding the entity and the other by
    // collapsing its spaces, so neither difference counts as a change.
    EXPECT_EQ(hashOf("Fish &amp; chips"), hashOf("Fish   & chips"));
    // Tags are part of what is hashed, unlike in description(), which takes them out. A change of
    // markup alone therefore gives another hash.
    EXPECT_NE(hashOf("Fish <b>chips</b>"), hashOf("Fish chips"));
    // A text that needs no tidying gives the plain SHA-256 of itself, with nothing added before or
    // after.
    EXPECT_EQ(hashOf("Fish chips"), ListingHash::sha256("Fish chips"));
}

TEST(PlayDetailsParse, NeverHoldsFieldsGooglePlayDoesNotShow) {
    JSON app = namedApp();
    // The block does hold an icon here, but it belongs to the face and must not turn up among the
    // listing fields.
    put(app, {95, 0, 3, 2}, "https://play-lh.googleusercontent.com/icon");
    Fields fields =
        PlayDetails::parse(fixtures::storeFixture("play-details/minecraft-en-us-2026.html")).fields;
    // merge() adds the keys that are not there yet. Only the keys matter for this test, so it does
    // not matter whose values are kept.
    fields.merge(fieldsOf(app));
    for (ListingField field :
         {ListingField::subtitle, ListingField::keywords, ListingField::promotionalText, ListingField::icon})
        EXPECT_FALSE(fields.contains(field)) << storedValue(field);
}

TEST(PlayDetailsFace, ReadsIconRatingAndCount) {
    JSON app = namedApp();
    put(app, {95, 0, 3, 2}, "https://play-lh.googleusercontent.com/abc=w240-h480-rw");
    put(app, {51, 0, 1}, 4.25);
    put(app, {51, 2, 1}, 1234.5);
    // The size asked for in the icon address is replaced by "=s128". The count 1234.5 is not whole
    // and is dropped alone; icon and rating stay.
    EXPECT_EQ(PlayDetails::face(pageWith(app)),
              (AppFace{"https://play-lh.googleusercontent.com/abc=s128", 4.25, std::nullopt}));
}

TEST(PlayDetailsFace, AnAppWithoutIconKeepsItsRating) {
    JSON app;
    put(app, {51, 0, 1}, 4.5);
    put(app, {51, 2, 1}, 88);
    // The place of the icon exists but holds a number, so there is no icon. The rating and the
    // count beside it are still read.
    put(app, {95, 0, 3}, JSON::array({nullptr, nullptr, 5}));
    // face() needs no name.
    EXPECT_EQ(PlayDetails::face(pageWith(app)), (AppFace{std::nullopt, 4.5, 88}));
}

TEST(PlayDetailsFace, OfAnyValueNeverFails) {
    // faceOf() takes a pointer, and null stands for no app block: the result is an empty face.
    EXPECT_EQ(PlayDetails::faceOf(nullptr), AppFace{});
    // Values of the wrong shape: a default value, a text, an object with "95" as a key, a list
    // that is too short, and nested lists that end in a text. Each gives an empty face and none
    // throws.
    const AnswerJSON::Value values[] = {AnswerJSON::Value(), testvalues::answer("text"),
                                        testvalues::answer({{"95", 1}}), testvalues::answer({1, 2}),
                                        testvalues::answerText(R"([[[[["x"]]]]])")};
    for (const AnswerJSON::Value& value : values)
        EXPECT_EQ(PlayDetails::faceOf(&value), AppFace{}) << value;
    JSON app;
    // A text in the right place is still no icon if it holds no slash.
    put(app, {95, 0, 3, 2}, "no slash here");
    const AnswerJSON::Value block = testvalues::answer(nlohmann::json::parse(app.dump()));
    EXPECT_EQ(PlayDetails::faceOf(&block), AppFace{});
}

TEST(PlayDetailsDescription, TurnsMarkupIntoPlainText) {
    struct Case {
        std::string html;
        std::string text;
    };
    // Spaces are neither trimmed nor collapsed. A line break tag may have space before its slash
    // but not after it, so "<br/ >" gives a space. Anything from "<" to the next ">" counts as a
    // tag: in "1 < 2 and 3 > 2" the middle goes, leaving three spaces. "<>" and an unclosed "<"
    // stay. In "<<b>>" the tag ends at the first ">", and the second is left. Entities are decoded
    // after the tags are removed, or "&lt;b&gt;" would vanish.
    const std::vector<Case> cases = {
        // Every tag but a line break leaves a space, the opening <b> too.
        {"Line one<br>Line two<BR/><b>Bold</b> &amp; more", "Line one\nLine two\n Bold  & more"},
        {"a<br >b<Br\t/>c<br/ >d", "a\nb\nc d"},
        {"  kept  <p>as is ", "  kept   as is "},
        {"1 < 2 and 3 > 2", "1   2"},
        {"x <> y", "x <> y"},
        {"stray < without close", "stray < without close"},
        {"<<b>>", " >"},
        {"&lt;b&gt; stays", "<b> stays"},
    };
    for (const Case& c : cases) {
        JSON app = namedApp();
        put(app, {72, 0, 1}, c.html);
        EXPECT_EQ(PlayDetails::description(pageWith(app)), c.text) << c.html;
    }
}

TEST(PlayDetailsDescription, NothingWithoutAppBlockOrDescription) {
    EXPECT_EQ(PlayDetails::description(pageWith(namedApp())), std::nullopt);
    JSON app = namedApp();
    // A number in the place of the description counts as no description.
    put(app, {72, 0, 1}, 42);
    EXPECT_EQ(PlayDetails::description(pageWith(app)), std::nullopt);
    // The list at [1] has two items, so there is no app block at [1][2]. description() answers
    // nullopt here and does not throw.
    const std::string noApp =
        "<script>AF_initDataCallback({key: 'ds:5', hash: '1', data:[null,[1,2]], sideChannel: {}});</script>";
    EXPECT_EQ(PlayDetails::description(noApp), std::nullopt);
}

TEST(PlayDetailsErrors, EveryReaderReportsTheStoresErrorPage) {
    const std::string page = handMade("server-error-502.html");
    // The readers get only the text of the page, so the status 502 has to be found in that text.
    // Each of them must report it as a server error and not as a missing block.
    const ParseError::Case expected = ParseError::ServerError{502};
    EXPECT_EQ(errorOf([&] { PlayDetails::parse(page); }), expected);
    EXPECT_EQ(errorOf([&] { PlayDetails::face(page); }), expected);
    EXPECT_EQ(errorOf([&] { PlayDetails::description(page); }), expected);
}

TEST(PlayDetailsErrors, APageWithoutTheBlockIsMissingIt) {
    const std::string page = handMade("not-found-404.html");
    // A page without the data block is not a server error. The error names the block that was
    // looked for.
    const ParseError::Case expected = ParseError::Missing{"ds:5"};
    EXPECT_EQ(errorOf([&] { PlayDetails::parse(page); }), expected);
    EXPECT_EQ(errorOf([&] { PlayDetails::face(page); }), expected);
    EXPECT_EQ(errorOf([&] { PlayDetails::description(page); }), expected);
}

TEST(PlayDetailsErrors, UnreadableBlocksAndMissingParts) {
    // The block is found here, but its data does not parse, so the error is Malformed and not
    // Missing.
    const std::string notJSON =
        "<script>AF_initDataCallback({key: 'ds:5', hash: '1', data:[1,, sideChannel: {}});</script>";
    EXPECT_EQ(errorOf([&] { PlayDetails::parse(notJSON); }),
              ParseError::Case(ParseError::Malformed{"not JSON"}));
    EXPECT_EQ(errorOf([&] { PlayDetails::description(notJSON); }),
              ParseError::Case(ParseError::Malformed{"not JSON"}));

    // The place of the app block is filled, but with an object where a list is needed. The error
    // gives the full path to that place.
    const std::string noApp =
        "<script>AF_initDataCallback({key: 'ds:5', hash: '1', data:[null,[1,2,{}]], sideChannel: "
        "{}});</script>";
    EXPECT_EQ(errorOf([&] { PlayDetails::parse(noApp); }),
              ParseError::Case(ParseError::Missing{"ds:5[1][2]"}));
    EXPECT_EQ(errorOf([&] { PlayDetails::face(noApp); }),
              ParseError::Case(ParseError::Missing{"ds:5[1][2]"}));

    // A number is no name. parse() fails with the path of the name, while face() still gives the
    // rating from the same block.
    JSON unnamed;
    put(unnamed, {0, 0}, 17);
    put(unnamed, {51, 0, 1}, 3.5);
    EXPECT_EQ(errorOf([&] { PlayDetails::parse(pageWith(unnamed)); }),
              ParseError::Case(ParseError::Missing{"ds:5[1][2][0][0]"}));
    EXPECT_EQ(PlayDetails::face(pageWith(unnamed)), (AppFace{std::nullopt, 3.5, std::nullopt}));
}

TEST(PlayDetailsErrors, TruncatedPagesThrowOrReadButNeverMore) {
    const std::string whole = fixtures::storeFixture("play-details/minecraft-en-us-2026.html");
    const size_t blockStart = whole.find("AF_initDataCallback({key: 'ds:5'");
    // The ending searched for is 29 characters long, so blockEnd + 29 is the shortest cut that
    // holds the whole block with its closing tag.
    const size_t blockEnd = whole.find(", sideChannel: {}});</script>", blockStart);
    // One check covers both searches: if the start is not found, the search for the end begins at
    // npos and finds nothing either.
    ASSERT_NE(blockEnd, std::string::npos);
    // Cut inside the block: nothing of it reads.
    for (size_t length = blockStart; length < blockEnd + 29; length += 1499) {
        std::string_view cut = std::string_view(whole).substr(0, length);
        // A block without its end counts as not there, so the error is Missing and not Malformed,
        // even when most of the data is present.
        EXPECT_EQ(errorOf([&] { PlayDetails::parse(cut); }), ParseError::Case(ParseError::Missing{"ds:5"}));
    }
    // Cut anywhere: each reader either reads the whole block or throws ParseError.
    for (size_t length = 0; length <= whole.size(); length += 150001) {
        std::string_view cut = std::string_view(whole).substr(0, length);
        const bool complete = length >= blockEnd + 29;
        // The checks inside the lambda run only if the reader returns. A reader must throw exactly
        // when the cut is incomplete, and a page that reads must give all 8 fields of the recorded
        // listing, never a part of them. The first round tries an empty page.
        EXPECT_EQ(errorOf([&] { EXPECT_EQ(PlayDetails::parse(cut).fields.size(), 8u); }).has_value(),
                  !complete);
        EXPECT_EQ(errorOf([&] { EXPECT_TRUE(PlayDetails::face(cut).icon); }).has_value(), !complete);
        EXPECT_EQ(errorOf([&] { EXPECT_TRUE(PlayDetails::description(cut)); }).has_value(), !complete);
    }
}

TEST(PlayDetailsErrors, DamagedPagesOnlyEverThrowParseError) {
    // The block fills each place the readers look at, so the damage can strike any of them.
    JSON app = namedApp("Name");
    put(app, {73, 0, 1}, "Short");
    put(app, {72, 0, 1}, "Long <br> text &amp; <i>more</i>");
    put(app, {78, 0, 0, 3, 2}, "https://play-lh.googleusercontent.com/shot=w1");
    put(app, {51, 0, 1}, 4.5);
    put(app, {51, 2, 1}, 12);
    put(app, {13, 1}, 100);
    put(app, {95, 0, 3, 2}, "https://play-lh.googleusercontent.com/icon");
    put(app, {112}, JSON::parse(R"({"a": [[["1.2"]]]})"));
    const std::string page = pageWith(app);
    // A fixed seed makes each run damage the same bytes, so a failure can be repeated.
    std::mt19937 random(20260706);
    for (int round = 0; round < 3000; ++round) {
        // Each round starts from the whole page, so damage does not add up from one round to the
        // next.
        std::string damaged = page;
        // One to four bytes are overwritten, depending on the round. The new bytes can take any
        // value, so the page may stop being valid UTF-8.
        for (int change = 1 + round % 4; change > 0; --change)
            damaged[random() % damaged.size()] = static_cast<char>(random() % 256);
        // Every third round also cuts the page, to a length that may be zero.
        if (round % 3 == 0)
            damaged.resize(random() % damaged.size());
        // Either outcome is fine: the page reads or a ParseError is thrown. An exception of
        // another type is not caught here and fails the test.
        try {
            // A snapshot that reads always holds the name.
            EXPECT_TRUE(PlayDetails::parse(damaged).fields.contains(ListingField::name));
        } catch (const ParseError&) {
        }
        // A separate try block, so that a page parse() refuses still reaches the other readers,
        // which need less of it.
        try {
            PlayDetails::face(damaged);
            PlayDetails::description(damaged);
        } catch (const ParseError&) {
        }
    }
}

}  // namespace PlayDetailsTests
}  // namespace quorvel
