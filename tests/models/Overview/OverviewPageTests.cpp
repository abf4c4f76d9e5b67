// The overview page built from hand-built read models: header, pill, the sections' presence and the
// JSON of the whole view.
#include <gtest/gtest.h>

#include "QuorvelCore/Strings/Overview.h"

#include <algorithm>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/JSONStream.h"
#include "QuorvelCore/ReadModels/OverviewModel.h"
#include "QuorvelCore/ReadModels/RatingChart.h"
#include "QuorvelCore/ReadModels/TodayModel.h"
#include "QuorvelModels/Overview/OverviewPresenter+Page.h"
#include "QuorvelModels/Server/ServerAnswer.h"
#include "support/Values.h"

namespace OverviewPageTests {

using namespace quorvel;

// The models below have a member of the same name that hides this day, which is why they spell it
// with the namespace.
const Day today{2025, 3, 20};

// The read models of one app, consistent enough for a full page. Tests change a single part and
// present again, so that a difference in the view can be traced to that change.
struct Models {
    TodayModel today;
    OverviewModel overview;
    OverviewTrends trends;

    Models() {
        // The full store name has a part after the colon, which the header is expected to leave
        // out.
        const TrackedApp app{7, Store::appStore, "123", "Tide Times: Charts", true, std::nullopt};
        today.app = app;
        today.day = OverviewPageTests::today;
        today.headline = "All quiet.";
        today.countries = {CountryBands{"fr", {}}, CountryBands{"us", {}}};
        overview.app = app;
        overview.day = OverviewPageTests::today;
        overview.keywords = 2;
        overview.countries = 2;
        overview.firstDay = Day{2025, 1, 1};
        // One keyword is ranked in France and the other is out of the ranking in the US. Their
        // ids, 1 and 2, are what the move, the trace and the watch panel's links refer to.
        KeywordRow fr{1, "marée", "fr"};
        fr.status = ObservationStatus::measured(4);
        fr.rank = 4;
        KeywordRow us{2, "tide", "us"};
        us.status = ObservationStatus::notRanked(250);
        overview.rows = {fr, us};
        // A climb from 12 to 4. Its id 1 is also the key of the trace below, which is how the
        // move's row finds its ranks.
        overview.ups = {Move{1, "marée", "fr", Store::appStore, 12, 4}};
        // Out of the ranking yesterday and fourth today: the row's trace should therefore be null,
        // then 4.
        overview.traces[1] = {
            SeriesPoint{OverviewPageTests::today.adding(-1), ObservationStatus::notRanked(250)},
            SeriesPoint{OverviewPageTests::today, ObservationStatus::measured(4)}};
        // The trends must carry the id of the app shown, otherwise the page leaves out its daily
        // and rating sections.
        trends.appID = 7;
        trends.days.appID = 7;
        trends.days.today = OverviewPageTests::today;
    }

    // The result refers to this object's models instead of holding copies: a test may change a
    // model after this call and the next view shows it. The models must therefore outlive the
    // reads.
    OverviewPresenter::Reads reads() const {
        OverviewPresenter::Reads reads{today, overview};
        reads.trends = &trends;
        return reads;
    }
};

OverviewChoices choices() {
    return OverviewChoices{};
}

TEST(OverviewPage, NoRunTodayNamesTheNextMeasurementAndLeavesTheHeadlineOut) {
    Models models;
    models.today.seal = SealState::noRunToday;
    OverviewPresenter::Reads reads = models.reads();
    // The time is given as a function that may return nothing, and the second half of the test
    // uses that to get the pill without a time.
    reads.dailyTime = [] { return std::optional<std::string>("09:30"); };
    const auto view = OverviewPresenter::present(reads, choices());
    EXPECT_EQ(view.header.pill.text, "Next measurement at 09:30");
    EXPECT_EQ(view.header.pill.glyph, Ph::clock);
    EXPECT_EQ(view.header.pill.hue, Hue::graphite);
    EXPECT_TRUE(view.header.pill.help);
    // The model does have a headline; it is held back because nothing was measured today.
    EXPECT_FALSE(view.header.headline);

    reads.dailyTime = [] { return std::optional<std::string>(); };
    EXPECT_EQ(OverviewPresenter::present(reads, choices()).header.pill.text, "Not measured yet today");
}

TEST(OverviewPage, ADailyTimeGoneByIsNoNextMeasurement) {
    // The tooltip is the same note whether or not the pill names a time.
    const std::string latest =
        "Or as soon as your PC is on, if it's off then: it doesn't have to stay on all "
        "day. Until then, the figures are the latest measured.";
    struct Case {
        const char* clock;
        const char* text;
    };
    // The minute itself still counts as ahead: at 09:07 the 09:07 measurement is named, and from
    // 09:08 on it is not.
    const Case cases[] = {
        {"08:59", "Next measurement at 09:07"},
        {"09:07", "Next measurement at 09:07"},
        {"09:08", "Not measured yet today"},
        {"23:59", "Not measured yet today"},
    };
    Models models;
    models.today.seal = SealState::noRunToday;
    OverviewPresenter::Reads reads = models.reads();
    reads.dailyTime = [] { return std::optional<std::string>("09:07"); };
    for (const Case& c : cases) {
        // Only the clock moves between the cases. The seal and the daily time stay the same, so
        // the change of text comes from comparing those two times.
        reads.clockTime = c.clock;
        const auto view = OverviewPresenter::present(reads, choices());
        EXPECT_EQ(view.header.pill.text, c.text) << c.clock;
        EXPECT_EQ(view.header.pill.glyph, Ph::clock) << c.clock;
        EXPECT_EQ(view.header.pill.help, latest) << c.clock;
    }
}

TEST(OverviewPage, CompleteSealWritesTheTimeOnTheTwentyFourHourClock) {
    Models models;
    // 06:05 UTC is 07:05 in Paris, the tests' time zone.
    models.today.seal = SealState(SealState::Complete{30, testvalues::at("2025-03-20 06:05:00.000"), 0, 0});
    const auto view = OverviewPresenter::present(models.reads(), choices());
    EXPECT_EQ(view.header.pill.text, "Measured today at 07:05");
    EXPECT_EQ(view.header.pill.glyph, Ph::sealCheck);
    EXPECT_EQ(view.header.pill.hue, Hue::gain);
    // A complete day needs no explanation, so the tooltip is absent, and the headline held back on
    // an unmeasured day is shown again.
    EXPECT_FALSE(view.header.pill.help);
    EXPECT_EQ(view.header.headline, "All quiet.");
}

// Measuring stopped days ago: the last measured day is shown, and its pill names that day.
TEST(OverviewPage, ADayShownBecauseMeasuringStoppedIsNotCalledToday) {
    Models models;
    models.today.seal = SealState(SealState::Complete{30, testvalues::at("2025-03-17 06:05:00.000"), 0, 0});
    OverviewPresenter::Reads reads = models.reads();
    // The seal is complete, as on a normal day. It is this date that turns the pill from green to
    // graphite and makes it name the day instead of "today".
    reads.stoppedOn = Day::parse("2025-03-17");
    const auto view = OverviewPresenter::present(reads, choices());
    EXPECT_EQ(view.header.pill.text, "Measured on 17 Mar · measuring stopped");
    EXPECT_EQ(view.header.pill.hue, Hue::graphite);
    EXPECT_TRUE(view.header.pill.help);
}

// While Measure Now runs the pill says so, whatever the last run left: its "stopped" included.
TEST(OverviewPage, AMeasurementUnderWayIsThePillsWhateverTheLastRunLeft) {
    Models models;
    // A run completed today, one completed days ago and no run at all: the three situations that
    // otherwise give the pill different texts.
    const std::vector<SealState> lastRuns = {
        SealState(SealState::Complete{30, testvalues::at("2025-03-20 06:05:00.000"), 0, 0}),
        SealState(SealState::Complete{30, testvalues::at("2025-03-17 06:05:00.000"), 0, 0}),
        SealState(SealState::NoRunToday{})};
    for (const SealState& last : lastRuns) {
        models.today.seal = last;
        OverviewPresenter::Reads reads = models.reads();
        // Set in all three cases, so that the running measurement has to win over the stopped text
        // each time.
        reads.stoppedOn = Day::parse("2025-03-17");
        reads.measuring = true;
        const auto view = OverviewPresenter::present(reads, choices());
        EXPECT_EQ(view.header.pill.text, Strings::Overview::measuringNow());
        EXPECT_EQ(view.header.pill.glyph, Ph::hourglassMedium);
        // The same reads with the flag off must lose the text again, which ties it to the flag and
        // not to the seal or the stopped date.
        reads.measuring = false;
        EXPECT_NE(OverviewPresenter::present(reads, choices()).header.pill.text,
                  Strings::Overview::measuringNow());
    }
}

// The subtitle and the "See All" text take their numbers from the model's own counts, not from the
// number of rows.
TEST(OverviewPage, HeaderNamesTheStoreAndTheNotOutLine) {
    Models models;
    OverviewPresenter::Reads reads = models.reads();
    reads.notOut = true;
    const auto view = OverviewPresenter::present(reads, choices());
    EXPECT_EQ(view.header.store, "ios");
    EXPECT_EQ(view.header.name, "Tide Times");
    EXPECT_EQ(view.header.subtitle, "App Store, 2 keywords in 2 countries");
    ASSERT_TRUE(view.header.notOut);
    EXPECT_EQ(view.header.notOut->glyph, Ph::hourglass);
    EXPECT_TRUE(view.header.notOut->medium);
    EXPECT_FALSE(view.header.notOut->bold);
    EXPECT_EQ(view.seeAll, "See All 2 Keywords");
    EXPECT_EQ(view.appID, 7);
}

TEST(OverviewPage, StoreFiguresReachTheSetUpChecklist) {
    Models models;
    OverviewPresenter::Reads reads = models.reads();
    // Presents afresh at each call and captures the reads by reference, so each step below sees
    // the changes made just before it.
    auto connection = [&] {
        const auto view = OverviewPresenter::present(reads, choices());
        return view.setup->left.size() + view.setup->done.size() > 0 ? view.setup->done
                                                                     : std::vector<std::string>{};
    };
    const std::string connect = "Connect App Store Connect";
    auto done = connection();
    EXPECT_EQ(std::count(done.begin(), done.end(), connect), 0);  // not connected
    // A saved account whose traffic is still being read already ticks the step: the connection is
    // done even though no figure has arrived.
    reads.accountSaved = true;
    models.overview.trafficStatus = HistoryStatus::reading();
    done = connection();
    EXPECT_EQ(std::count(done.begin(), done.end(), connect), 1);  // waiting
    // Changed on the model after the reads were made; the view picks it up because the reads refer
    // to the model.
    models.overview.downloads = StoreDownloads{100, std::nullopt, today};
    done = connection();
    EXPECT_EQ(std::count(done.begin(), done.end(), connect), 1);  // known
    // Figures kept from a key since removed are known, in the header as in the list.
    reads.accountSaved = false;
    done = connection();
    EXPECT_EQ(std::count(done.begin(), done.end(), connect), 1);
    // The list and the header must agree: the downloads still in the model keep the step ticked
    // and the figure shown without an account.
    EXPECT_TRUE(OverviewPresenter::present(reads, choices()).header.figure);
}

TEST(OverviewPage, TrendsOfAnotherAppLeaveOutDailyAndRating) {
    Models models;
    // Only the outer id changes and the days inside still say 7, so the outer one alone is enough
    // to reject the trends. The sections that remain are built from the other models.
    models.trends.appID = 9;
    const JSON json = JSON(OverviewPresenter::present(models.reads(), choices()));
    EXPECT_FALSE(json.contains("daily"));
    EXPECT_FALSE(json.contains("rating"));
    EXPECT_TRUE(json.contains("scale"));
    EXPECT_TRUE(json.contains("ups"));
    EXPECT_TRUE(json.contains("rivals"));
}

TEST(OverviewPage, ACountryChosenForAnotherAppDoesNotCarryOver) {
    Models models;
    OverviewChoices chosen;
    // A choice is remembered together with the app it was made for. With 9 stored and 7 shown the
    // country is ignored, and once the ids match the same country applies.
    chosen.appID = 9;
    chosen.country = "fr";
    const auto other = OverviewPresenter::present(models.reads(), chosen);
    EXPECT_FALSE(other.scale.country);
    ASSERT_TRUE(other.daily);
    chosen.appID = 7;
    const auto own = OverviewPresenter::present(models.reads(), chosen);
    EXPECT_EQ(own.scale.country, "fr");
}

// The panel carries all its items along with the number to show at first: five items, a limit of 3
// and a button that names the full 5. An empty list gives no panel rather than a panel counting 0.
TEST(OverviewPage, WatchPanelCountsItsItemsAndIsLeftOutWhenEmpty) {
    std::vector<AttentionItem> items;
    for (int i = 0; i < 5; ++i)
        items.push_back(AttentionItem{"a" + std::to_string(i), Ph::warning, Hue::amber, "T", "D"});
    const auto watch = OverviewPresenter::watch(items);
    ASSERT_TRUE(watch);
    EXPECT_EQ(watch->count, "5");
    EXPECT_EQ(watch->limit, 3);
    EXPECT_EQ(watch->items.size(), 5u);
    EXPECT_EQ(watch->showAll, "Show All 5");
    EXPECT_FALSE(OverviewPresenter::watch({}));

    Models models;
    EXPECT_FALSE(JSON(OverviewPresenter::present(models.reads(), choices())).contains("watch"));
    // An overtake on a tracked keyword opens that keyword's row.
    models.today.overtakes = {Overtake{"Foo", "tide", "us", 3, std::nullopt, std::nullopt}};
    const JSON watched = JSON(OverviewPresenter::present(models.reads(), choices()))["watch"];
    EXPECT_EQ(watched["count"], "1");
    // The overtake names its keyword by text and country; "tide" in the US is the second row,
    // hence id 2.
    EXPECT_EQ(watched["items"][0]["phraseID"], 2);
    EXPECT_EQ(watched["items"][0]["glyph"], 0xE034);
}

TEST(OverviewPage, AWatchedKeywordOpensTheFirstRowOfExactlyItsTextAndCountry) {
    Models models;
    // Rows that differ in one respect each: the country, the capital letter, and finally an exact
    // duplicate, where the first of the two, 6, must win over 7.
    models.overview.rows = {KeywordRow{4, "tide", "gb"}, KeywordRow{5, "Tide", "us"},
                            KeywordRow{6, "tide", "us"}, KeywordRow{7, "tide", "us"}};
    struct Case {
        const char* keyword;
        const char* country;
        std::optional<int64_t> opens;
    };
    // The last case guards the way the two parts are compared: "tid" with "eus" joins to the same
    // letters as "tide" with "us", so a lookup on the joined text would wrongly open row 6.
    for (const Case& c : {Case{"tide", "us", 6}, Case{"tide", "gb", 4}, Case{"Tide", "us", 5},
                          Case{"tide", "fr", std::nullopt}, Case{"tid", "eus", std::nullopt}}) {
        models.today.overtakes = {Overtake{"Foo", c.keyword, c.country, 3, std::nullopt, std::nullopt}};
        // The item is there in every case; a keyword without a matching row only loses its link.
        const JSON item = JSON(OverviewPresenter::present(models.reads(), choices()))["watch"]["items"][0];
        if (c.opens)
            EXPECT_EQ(item["phraseID"], *c.opens) << c.keyword << " " << c.country;
        else
            EXPECT_FALSE(item.contains("phraseID") && !item["phraseID"].is_null())
                << c.keyword << " " << c.country;
    }
}

TEST(OverviewPage, ViewLeavesAbsentFieldsOutAndKeepsNullRanksInTraces) {
    Models models;
    const JSON json = JSON(OverviewPresenter::present(models.reads(), choices()));
    // Absent record fields are not written at all...
    EXPECT_FALSE(json["header"].contains("notOut"));
    // Accepts a figure or no key at all, but never a null, which is the form an absent field must
    // not take.
    EXPECT_FALSE(json["header"].contains("figure") && json["header"]["figure"].is_null());
    EXPECT_FALSE(json.contains("category"));
    // ...while a day without a rank stays a null entry of its trace.
    const JSON& ranks = json["ups"]["rows"][0]["trace"]["ranks"];
    ASSERT_EQ(ranks.size(), 2u);
    EXPECT_TRUE(ranks[0].is_null());
    EXPECT_EQ(ranks[1], 4);
    const std::string text = writeJSON(json);
    EXPECT_EQ(text.find("\"notOut\""), std::string::npos);
    EXPECT_NE(text.find("\"ranks\":[null,4]"), std::string::npos);
    // The keys in the order of the view.
    std::vector<std::string> keys;
    // The expected order isn't alphabetical, so the JSON object has to keep its keys as they were
    // inserted. The watch and category sections are missing from the list because these models
    // give them nothing to show.
    for (auto it = json.begin(); it != json.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"appID", "motion", "header", "scale", "daily", "rating", "steps",
                                        "ups", "downs", "rivals", "countries", "setup", "seeAll",
                                        "arrowRight", "caretRight", "caretDown", "caretUp", "question"}));
    EXPECT_EQ(json["motion"], JSON::parse(R"({"sweep":false,"atOnce":false})"));
}

TEST(OverviewPage, TheAnswerLineOfAViewIsTheLibrarysOwnTextOfIt) {
    // A view with a scale of many needles, ticks without labels, folded needles and non-ASCII
    // names: our writer and the view moved into its line give the library's text of the same tree.
    Models models;
    models.overview.rows.clear();
    // Makes 80 rows, two countries for each of 40 keywords.
    for (int k = 0; k < 40; ++k)
        for (const char* country : {"fr", "us"}) {
            // The ids don't collide: for k = 3 the French row gets 6 and the US row 7. The quotes
            // inside the phrase force the writer to escape, and the accent tests text outside
            // ASCII.
            KeywordRow row{k * 2 + (country[0] == 'u'), "marée \"" + std::to_string(k) + "\"", country};
            // Ranks stay between 1 and 60 and differ from one keyword to the next: k = 9 gives 1 +
            // 63 % 60 = 4. Both countries of a keyword share its rank.
            row.rank = 1 + (k * 7) % 60;
            row.status = ObservationStatus::measured(*row.rank);
            // Runs from -4 to 4, so the view has falls, rises and unchanged rows.
            row.change = k % 9 - 4;
            models.overview.rows.push_back(row);
        }
    models.overview.keywords = 40;
    const JSON view = JSON(OverviewPresenter::present(models.reads(), choices()));
    // Makes sure the comparison below works on a crowded scale; with few needles the texts could
    // agree without covering much.
    ASSERT_GT(view["scale"]["layout"]["needles"].size(), 40u);
    const std::string written = writeJSON(view);
    // These arguments ask the library for compact text with non-ASCII characters left as they are,
    // and for invalid UTF-8 to be replaced where it would otherwise throw.
    EXPECT_EQ(written, view.dump(-1, ' ', false, JSON::error_handler_t::replace));

    JSONStyle lineStyle;
    lineStyle.refuseNonFinite = true;
    // The view is presented again from the same models, so the comparison also needs two
    // presentations to give identical results.
    const JSON line(ServerAnswer{9, JSON(OverviewPresenter::present(models.reads(), choices()))});
    EXPECT_EQ(writeJSON(line, lineStyle), R"({"id":9,"result":)" + written + "}");

    // Written as it goes, as the server answers it, the view is the same text.
    JSONStream stream(lineStyle);
    // Writes the view straight to the stream without building a JSON tree first. Whoever adds a
    // field to the view must keep both ways of writing in step, or this comparison fails.
    write(stream, OverviewPresenter::present(models.reads(), choices()));
    EXPECT_EQ(stream.take(), written);
}

TEST(OverviewPage, AKeptTextWithoutTheEntranceSweepsInAsTheSweepingViewIsWritten) {
    Models models;
    // The view comes in by value, so setting the sweep and the app here leaves the one shared by
    // the cases untouched.
    const auto written = [](OverviewPresenter::View view, bool sweep, std::optional<int64_t> appID) {
        view.motion.sweep = sweep;
        view.appID = appID;
        JSONStyle lineStyle = JSONStyle::compact();
        lineStyle.refuseNonFinite = true;
        JSONStream stream(lineStyle);
        write(stream, view);
        return stream.take();
    };
    const OverviewPresenter::View view = OverviewPresenter::present(models.reads(), choices());
    // The ids vary in length, from the single digit 0 to one too large for 32 bits, because the id
    // is read back out of the text and its width shifts all that follows.
    for (const int64_t appID : {int64_t{0}, int64_t{7}, int64_t{123456789012}}) {
        const std::string still = written(view, false, appID);
        EXPECT_EQ(OverviewPresenter::appOfText(still), appID);
        // The edited text must equal, byte for byte, what writing the sweeping view would have
        // given, so a kept text can be reused without presenting again.
        EXPECT_EQ(OverviewPresenter::sweptIn(still), written(view, true, appID)) << appID;
    }
    // Texts that claim nothing: no app, one already sweeping, no view.
    EXPECT_EQ(OverviewPresenter::appOfText(written(view, false, std::nullopt)), std::nullopt);
    EXPECT_EQ(OverviewPresenter::appOfText(written(view, true, 7)), std::nullopt);
    EXPECT_EQ(OverviewPresenter::appOfText("null"), std::nullopt);
    // The rest of the text has the right shape, and only the id isn't a number: that alone must be
    // enough to refuse it.
    EXPECT_EQ(OverviewPresenter::appOfText(R"({"appID":x,"motion":{"sweep":false,"atOnce":false}})"),
              std::nullopt);
}

}  // namespace OverviewPageTests
