// parse reads a lookup answer with a forward walk over its tokens and leaves whatever the walk does
// not read itself to the read of the whole tree: for every answer it must answer what the tree read
// answers, the same readings or the same error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <variant>

#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Base/ParseError.h"
#include "support/Fixtures.h"

namespace quorvel {
namespace {

using ITunesLookup::Detail::parseForward;
using ITunesLookup::Detail::parseTree;
using Readings = std::map<std::string, LookupReading>;
using Outcome = std::variant<Readings, ParseError>;

template <typename Read>
Outcome outcome(Read&& read) {
    try {
        return read();
    } catch (const ParseError& error) {
        return error;
    }
}

// Whether the walk read the answer itself; and that parse answers what the tree read does.
bool walks(const std::string& body) {
    const Outcome tree = outcome([&] { return parseTree(body); });
    const Outcome chosen = outcome([&] { return ITunesLookup::parse(body); });
    EXPECT_EQ(chosen.index(), tree.index()) << body;
    if (chosen.index() == tree.index()) {
        if (const auto* readings = std::get_if<Readings>(&tree)) {
            EXPECT_EQ(std::get<Readings>(chosen), *readings) << body;
        } else {
            EXPECT_EQ(std::get<ParseError>(chosen), std::get<ParseError>(tree)) << body;
        }
    }
    const std::optional<Readings> walked = parseForward(body);
    if (walked) {
        EXPECT_TRUE(std::holds_alternative<Readings>(tree)) << body;
        if (const auto* readings = std::get_if<Readings>(&tree)) {
            EXPECT_EQ(*walked, *readings) << body;
        }
    }
    return walked.has_value();
}

// An answer of the given result elements.
std::string answer(const std::string& results) {
    return R"({"resultCount": 1, "results": [)" + results + "]}";
}

// One element with every member the reading takes, and `more` members.
std::string element(const std::string& more = "") {
    return R"({"trackId": 12, "trackName": "Chess", "version": "2.1", "description": "Play.",)"
           R"( "screenshotUrls": ["https://is1-ssl.mzstatic.com/a/1.png", "https://is1-ssl.mzstatic.com/a/2.png"],)"
           R"( "averageUserRating": 4.5, "userRatingCount": 310, "artworkUrl60": "https://is1-ssl.mzstatic.com/a/60.png",)"
           R"( "artworkUrl100": "https://is1-ssl.mzstatic.com/a/100.png", "languageCodesISO2A": ["EN", "De"],)"
           R"( "kind": "software", "supportedDevices": ["iPhone5s-iPhone5s", "iPadAir-iPadAir"])" +
           more + "}";
}

TEST(ITunesLookupWalk, ReadsTheRecordedAnswersItself) {
    for (const char* file : {"appstore-lookup/hk-lookup-2018.json", "appstore-lookup/mac-slack-lookup-2018.json",
                             "other/mac-itunes-search-bbedit-2020.json"})
        EXPECT_TRUE(walks(fixtures::storeFixture(file))) << file;
    for (const char* file : {"developer-lookup.json"})
        EXPECT_TRUE(walks(fixtures::handMade("catalogue", file))) << file;
    EXPECT_TRUE(walks(fixtures::handMade("appstore-charts", "lookup-categories.json")));
    EXPECT_TRUE(walks(answer(element())));
    EXPECT_TRUE(walks(" \n" + answer(element()) + "\r\n\t "));
    const Readings readings = ITunesLookup::parse(answer(element()));
    ASSERT_EQ(readings.size(), 1u);
    const LookupReading& reading = readings.at("12");
    EXPECT_EQ(reading.name, "Chess");
    EXPECT_EQ(reading.icon, "https://is1-ssl.mzstatic.com/a/128x128bb.png");
    EXPECT_EQ(reading.languages, (std::vector<std::string>{"en", "de"}));
    EXPECT_TRUE(reading.runsOniPhone && reading.runsOniPad);
}

// What the walk reads itself, as the tree reads it: elements it skips, values of other types,
// repeated ids, escapes in the texts it reads and in what it passes over.
TEST(ITunesLookupWalk, ReadsAsTheTreeReads) {
    const std::string cases[] = {
        answer(""),
        answer(R"(1, "a", null, [], )" + element()),
        // Skipped elements: no integer id, no text name.
        answer(R"({"trackId": "12", "trackName": "A"}, {"trackId": 12.0, "trackName": "B"}, {"trackId": 13})"),
        answer(R"({"trackId": 12, "trackName": null}, {"trackName": "C", "trackId": -4})"),
        // Members of other types count as absent.
        answer(R"({"trackId": 1, "trackName": "A", "version": 2, "description": [], "screenshotUrls": "x",)"
               R"( "averageUserRating": "4", "userRatingCount": 1.5, "kind": {}, "supportedDevices": null})"),
        answer(R"({"trackId": 1, "trackName": "A", "averageUserRating": 4, "userRatingCount": -3})"),
        // Lists of texts are taken whole or not at all.
        answer(R"({"trackId": 1, "trackName": "A", "screenshotUrls": ["a", 1, "b"], "languageCodesISO2A": [null],)"
               R"( "supportedDevices": ["iPad2", false, "iPhone"]})"),
        // The first artwork present decides, even when it is no text.
        answer(R"({"trackId": 1, "trackName": "A", "artworkUrl60": "https://a.b/c/60.png", "artworkUrl100": null})"),
        answer(R"({"trackId": 1, "trackName": "A", "artworkUrl60": "https://a.b/c/60.png", "artworkUrl512": 5})"),
        answer(R"({"trackId": 1, "trackName": "A", "artworkUrl512": "no-slash", "artworkUrl60": "https://a.b/c/60.png"})"),
        // A repeated id replaces the earlier reading whole.
        answer(element() + R"(, {"trackId": 12, "trackName": "Again"}, {"trackId": 13, "trackName": "Other"})"),
        // Repeated names it does not read.
        answer(element(R"(, "price": 0, "price": 1.99)")),
        R"({"resultCount": 1, "resultCount": 2, "results": []})",
        // Escapes in the texts it reads, undone as the tree read undoes them.
        answer(R"({"trackId": 1, "trackName": "A \"B\" \\ \/ \u00e9\u20ac\u0041", "description": "a\nb\tc\r\b\f",)"
               R"( "screenshotUrls": ["https:\/\/a.b\/c.png"], "languageCodesISO2A": ["\u0045N", "\u00c9S"],)"
               R"( "artworkUrl100": "https:\/\/a.b\/c\/100.png", "supportedDevices": ["\u0069Pad"], "kind": "\u0000"})"),
        // Escapes in what it passes over are checked where they stand.
        answer(element(R"(, "releaseNotes": "line\nline \"quoted\" \u00e9", "notes": [{"k\u0041": "\\"}])")),
        // Numbers it reads, of any spelling JSON has.
        answer(R"({"trackId": 0, "trackName": "A", "averageUserRating": -4.5e-3, "userRatingCount": 999999999999999999})"),
        answer(R"({"trackId": 1, "trackName": "A", "averageUserRating": 1E+2, "userRatingCount": 0})"),
    };
    for (const std::string& body : cases)
        EXPECT_TRUE(walks(body)) << body;
}

// The walk gives up on these and the tree read decides: the same readings or the same error.
TEST(ITunesLookupWalk, LeavesWhatItDoesNotReadItselfToTheTreeRead) {
    const std::string cases[] = {
        // Repeated names the walk reads (the tree read takes the last).
        answer(R"({"trackId": 2, "trackName": "First", "trackId": 1, "trackName": "Last"})"),
        answer(element(R"(, "description": "again")")),
        answer(element(R"(, "artworkUrl512": "https://a.b/c/512.png", "artworkUrl512": null)")),
        R"({"results": [], "results": [{"trackId": 1, "trackName": "A"}]})",
        // Escapes it leaves to the tree read: surrogates, and names that might be ones it reads.
        answer(R"({"trackId": 1, "trackName": "\ud83d\ude00"})"),
        answer(R"({"trackId": 1, "trackName": "A", "track\u004eame": "B"})"),
        R"({"re\u0073ults": [{"trackId": 1, "trackName": "A"}]})",
        // Numbers it is not sure of.
        answer(R"({"trackId": -0, "trackName": "A"})"),
        answer(R"({"trackId": 12345678901234567890, "trackName": "A"})"),
        answer(R"({"trackId": 1, "trackName": "A", "averageUserRating": -0.0})"),
        answer(R"({"trackId": 1, "trackName": "A", "averageUserRating": 1e-300})"),
        answer(R"({"trackId": 1, "trackName": "A", "userRatingCount": 18446744073709551615})"),
        // The answers the tree read refuses.
        "", "[]", R"("results")", "{}", R"({"results": {}})", R"({"results": null})", R"({"results": [)",
        R"({"results": []} {})", "<html><body>Service Unavailable</body></html>",
    };
    for (const std::string& body : cases)
        EXPECT_FALSE(walks(body)) << body;
}

// The walk checks what it passes over as the tree read does, so a bad value anywhere, read or not,
// is "not JSON".
TEST(ITunesLookupWalk, ABadValueAnywhereIsNotJSON) {
    const std::string_view values[] = {
        "1e999",  "-1e999",  "01",         "1.",      "-",         "1.5x",          "tru",
        "nul",    "falsey",  "[1 2]",      "[1,]",    "{\"a\" 1}", "{\"a\": 1,}",   "[1}",
        "{1: 2}", R"(0"a")", R"(true"a")", R"("\q")", R"("\u12")", R"({"a\x": 1})", "\"a\" \"b\"",
    };
    for (const std::string_view value : values) {
        for (const std::string& body : {answer(element(R"(, "price": )" + std::string(value))),
                                        answer(element(R"(, "averageUserRating": )" + std::string(value))),
                                        answer(std::string(value)),
                                        R"({"results": [], "x": )" + std::string(value) + "}"}) {
            EXPECT_FALSE(walks(body)) << body;
            EXPECT_EQ(outcome([&] { return ITunesLookup::parse(body); }), Outcome(ParseError::malformed("not JSON")))
                << body;
        }
    }
}

// Every recorded store answer reads as the tree reads it, whatever it is an answer to.
TEST(ITunesLookupWalk, RecordedStoreAnswersReadAsTheTreeReadsThem) {
    size_t read = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(KELDRA_STORE_FIXTURES)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        walks(bytes.str());
        ++read;
    }
    EXPECT_GT(read, 0u);
}

}  // namespace
}  // namespace quorvel
