// How the to-do page's records are written: country chips and the label for those beyond the fourth,
// step lines with their week strips, the track control's three forms, and no key ever null.
#include "QuorvelModels/NextSteps/ToDoPage.h"

#include <gtest/gtest.h>

#include "QuorvelCore/Base/JSON.h"
#include "support/Values.h"

namespace quorvel {
namespace {

using testvalues::day;

// Builds a change row with nothing but an id and countries, so each test adds the one part it
// examines and reads the row back as JSON. Everything else keeps its default, which also makes
// this the row that shows what is written when there is nothing to say.
ToDoChangeRow rowOf(std::vector<std::string> countries) {
    ToDoChangeRow row;
    row.id = "r";
    row.countries = std::move(countries);
    return row;
}

TEST(ToDoPage, ChipsShowFourCountriesAndTheRestAsOneLabel) {
    struct Case {
        std::vector<std::string> countries;
        size_t chips;
        std::optional<std::string> more;
    };
    // The limit is tried from both sides: four countries fit without a label, the fifth brings
    // "+1", and seven give "+3", that is seven less the four chips.
    const Case cases[] = {{{}, 0, std::nullopt},
                          {{"us", "fr", "de", "gb"}, 4, std::nullopt},
                          {{"us", "fr", "de", "gb", "it"}, 4, "+1"},
                          {{"us", "fr", "de", "gb", "it", "es", "jp"}, 4, "+3"}};
    for (const Case& c : cases) {
        const JSON json(rowOf(c.countries));
        EXPECT_EQ(json["chips"].size(), c.chips);
        // The label and its help come and go together, and are left out instead of being written
        // as null.
        EXPECT_EQ(json.contains("more"), c.more.has_value());
        EXPECT_EQ(json.contains("moreHelp"), c.more.has_value());
        if (c.more) {
            EXPECT_EQ(json["more"], *c.more);
        }
    }
    const JSON five(rowOf({"de", "cn", "us", "gb", "it"}));
    EXPECT_EQ(five["chips"][0], JSON::parse(R"({"code": "DE", "name": "Germany"})"));
    EXPECT_EQ(five["chips"][1]["name"], "China");
    // The help names all five countries in the row's order, not just the one the label stands for.
    EXPECT_EQ(five["moreHelp"], "Germany, China, United States, United Kingdom and Italy");
}

TEST(ToDoPage, ARowWithoutEvidenceStillWritesItsListsAndLabels) {
    const JSON json(rowOf({}));
    EXPECT_EQ(json["evidence"], JSON::array());
    // The lists and labels are written even for an empty row, with a count of zero, while the
    // optional parts checked below are left out.
    EXPECT_EQ(json["showAll"], "Show All 0");
    EXPECT_EQ(json["showLess"], "Show Less");
    EXPECT_FALSE(json.contains("track"));
    EXPECT_FALSE(json.contains("step"));
    EXPECT_FALSE(json.contains("countries"));
}

TEST(ToDoPage, TheTrackControlsThreeForms) {
    ToDoChangeRow row = rowOf({});
    // All three forms share the "kind" key, by which a reader tells them apart. Working and done
    // carry just a title; only the available form nests an action with its help and enabled state.
    row.track = ToDoTrack{ToDoTrack::Working{}};
    EXPECT_EQ(JSON(row)["track"], JSON::parse(R"({"kind": "working", "title": "Track"})"));
    row.track = ToDoTrack{ToDoTrack::Done{"Tracked"}};
    EXPECT_EQ(JSON(row)["track"], JSON::parse(R"({"kind": "done", "title": "Tracked"})"));
    row.track = ToDoTrack{ToDoTrack::Available{ToDoAction{"Track", "Tracks it.", true}}};
    EXPECT_EQ(
        JSON(row)["track"],
        JSON::parse(
            R"({"kind": "available", "action": {"title": "Track", "help": "Tracks it.", "enabled": true}})"));
}

TEST(ToDoPage, AWeekStripShowsEachDaysStatus) {
    WeekRanks week;
    // Five days against seven statuses: the last two cells have no date of their own, yet they
    // must still be written.
    week.days = {day("2025-03-01"), day("2025-03-02"), day("2025-03-03"), day("2025-03-04"),
                 day("2025-03-05")};
    // One status of each kind, in the order of the expected lists below. A suspect reading that
    // has a rank shows it with a question mark, "12?", and one without shows the mark alone.
    week.statuses = {std::nullopt,
                     ObservationStatus::measured(12),
                     ObservationStatus::notRanked(250),
                     ObservationStatus::corrected("collage"),
                     ObservationStatus::suspect("canary", 12),
                     ObservationStatus::suspect("canary"),
                     ObservationStatus::failed(FailureReason::transient)};
    ToDoChangeRow row = rowOf({});
    // The second line has neither countries nor a week, to show which keys vanish and which stay
    // as empty text.
    row.evidence = {StepLine(std::vector<std::string>{"us"}, week, "Mean rank 12"),
                    StepLine(std::vector<std::string>{}, std::nullopt, "No week")};
    const JSON lines = JSON(row)["evidence"];
    std::vector<std::string> texts, hues;
    std::vector<bool> gaps;
    for (const JSON& cell : lines[0]["week"]) {
        texts.push_back(cell["text"]);
        hues.push_back(cell["hue"]);
        gaps.push_back(cell["gap"]);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"\u2013", "12", ">250", "collage", "12?", "?", "\u2013"}));
    // Only a measured rank gets "signal" and only a corrected word "amber"; a suspect rank stays
    // "graphite" like the cells without a rank.
    EXPECT_EQ(hues, (std::vector<std::string>{"graphite", "signal", "graphite", "amber", "graphite",
                                              "graphite", "graphite"}));
    // A gap means that no answer was had: no status, or a failed one. Not being ranked within 250
    // is an answer, so it is no gap, although its cell is "graphite" too.
    EXPECT_EQ(gaps, (std::vector<bool>{true, false, false, false, false, false, true}));
    EXPECT_EQ(lines[0]["week"][5]["help"], "");  // beyond the last day
    EXPECT_NE(lines[0]["week"][4]["help"], "");
    EXPECT_EQ(lines[0]["countries"], JSON::parse(R"(["US"])"));
    EXPECT_EQ(lines[0]["countryNames"], "United States");
    // A line without a week drops the key, whereas its country names remain as an empty string.
    EXPECT_FALSE(lines[1].contains("week"));
    EXPECT_EQ(lines[1]["countryNames"], "");
}

TEST(ToDoPage, AnEmptyPageWritesOnlyItsRequiredKeys) {
    ToDoPage page;
    page.changes.title = "Changes to Your Listing";
    std::vector<std::string> keys;
    const JSON json(page);
    for (auto it = json.begin(); it != json.end(); ++it)
        keys.push_back(it.key());
    // The optional parts are absent rather than null, and the required ones are written in this
    // order. "changes" is among them although it has no rows.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"headline", "count", "intro", "loading", "elsewhere", "changes"}));
}

TEST(ToDoPage, AnotherStoresLinkNamesItsStore) {
    const JSON mac(ToDoElsewhere{Store::mac, 2, "2 more on the Mac App Store"});
    EXPECT_EQ(mac["store"], "mac");
    EXPECT_EQ(mac["help"], "Shows this app’s To Do on the Mac App Store.");
    // The written store names are not the enumerator names: iPad becomes "ipad" and Google Play
    // becomes "android", so renaming one side must not disturb the other.
    EXPECT_EQ(JSON(ToDoElsewhere{Store::iPad, 1, ""})["store"], "ipad");
    EXPECT_EQ(JSON(ToDoElsewhere{Store::googlePlay, 1, ""})["store"], "android");
}

}  // namespace
}  // namespace quorvel
