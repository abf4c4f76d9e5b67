/*
 * Checks how a keyword's detail model becomes the parts of its page: chart, dials, reading, top
 * results, experiment, provenance title, notes, and the view that joins them, with its JSON. The
 * helpers build a detail with fixed ids and a French market, and series whose last day is a fixed
 * date, so expected dates and day indexes can be written out. A test changes a few fields of that
 * detail, calls a presenter function again and compares the result. Most state is local to a test,
 * and calls are repeated on one detail where the effect of a single changed field matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/Status.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Strings/Today.h"
#include "QuorvelModels/Keywords/KeywordPresenter.h"

namespace quorvel {
namespace KeywordPresenterTests {

using namespace KeywordPresenter;
using KeywordPresenter::Experiment;

// A Monday, and the 90th day of 2025. The label tests rely on both: the weekly labels end on this
// day, and going back 89 days lands on 1 January.
const Day today{2025, 3, 31};

// Text and concept are equal by default, which is the case where the page has no separate meaning
// to show. Tests of the meaning or the shared notes pass or set a different concept.
KeywordDetailModel detailOn(Store store, std::string text = "habit tracker",
                            std::string concept_ = "habit tracker") {
    KeywordDetailModel detail;
    detail.app.id = 12;
    detail.app.store = store;
    // The ids 40 and 7 come back later as the view's phraseID and the notes' concept, so changing
    // them here breaks those expectations.
    detail.phrase.id = 40;
    detail.phrase.conceptID = 7;
    detail.phrase.market = Market::make(store, "fr", "fr");
    detail.phrase.text = std::move(text);
    detail.concept_ = std::move(concept_);
    return detail;
}

// One point a day ending today, each rank in turn (0 for a day without status).
std::vector<SeriesPoint> seriesOf(const std::vector<int64_t>& ranks) {
    std::vector<SeriesPoint> series;
    const int64_t n = static_cast<int64_t>(ranks.size());
    for (int64_t i = 0; i < n; ++i) {
        // The offset makes the last entry today: with three ranks the days are today minus 2,
        // minus 1 and today.
        SeriesPoint point{today.adding(i - n + 1), std::nullopt};
        // A zero leaves the status absent, which is not the same as a failed or not ranked day.
        if (ranks[static_cast<size_t>(i)] > 0)
            point.status = ObservationStatus::measured(ranks[static_cast<size_t>(i)]);
        series.push_back(point);
    }
    return series;
}

std::vector<SeriesPoint> emptySeries(int64_t days) {
    return seriesOf(std::vector<int64_t>(static_cast<size_t>(days), 0));
}

// The row type is written with its namespace because the presenter has a SerpRow of its own, and
// the using directive above makes the bare name ambiguous.
quorvel::SerpRow result(int64_t rank, std::string id, std::string name, bool mine = false,
                        Movement movement = Movement::unknown()) {
    quorvel::SerpRow row;
    row.rank = rank;
    row.entry.id = std::move(id);
    row.entry.name = std::move(name);
    row.isMine = mine;
    row.movement = movement;
    return row;
}

// The axis leaves room around the ranks but never starts before 1: ranks 3 to 40 give 1 to 43,
// while 120 to 200 give 114 to 206. A lone rank 7 still gets a readable span, 6 to 12. Without
// ranks the axis falls back to 1 to 11.
TEST(KeywordChart, AxisPadsTheRanksAndTicksAtTheStep) {
    struct Case {
        std::vector<int64_t> ranks;
        int64_t best, worst;
        std::vector<int64_t> ticks;
    };
    // The first tick is the best end of the axis, and the later ones are multiples of the step:
    // from 114 with a step of 20 come 120, 140 and so on to 200. The worst end gets a tick only
    // when it falls on a multiple, as 12 does and 206 does not. The zero in the third row must not
    // count as a rank.
    const std::vector<Case> cases = {
        {{0, 0, 0}, 1, 11, {1, 2, 4, 6, 8, 10}},
        {{3, 40, 12}, 1, 43, {1, 10, 20, 30, 40}},
        {{120, 150, 200, 0, 180}, 114, 206, {114, 120, 140, 160, 180, 200}},
        {{7}, 6, 12, {6, 8, 10, 12}},
    };
    for (const Case& c : cases) {
        KeywordDetailModel detail = detailOn(Store::appStore);
        detail.series = seriesOf(c.ranks);
        const Chart drawn = chart(detail);
        EXPECT_EQ(drawn.best, c.best) << c.ranks.size();
        EXPECT_EQ(drawn.worst, c.worst);
        EXPECT_EQ(drawn.ticks, c.ticks);
    }
}

TEST(KeywordChart, WithoutAnyRankTheChartSaysWhenItWillShow) {
    KeywordDetailModel detail = detailOn(Store::appStore);
    detail.series = emptySeries(3);
    Chart drawn = chart(detail);
    // A day without a rank keeps its slot, so an index in ranks stays an index in the series.
    EXPECT_EQ(drawn.ranks, (std::vector<std::optional<int64_t>>{std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(drawn.empty, "The chart will show after the first measurements.");
    EXPECT_FALSE(drawn.provisional);

    // Today's first samples: the provisional rank widens the axis and the chart waits for tonight.
    detail.current = ObservationStatus::measured(80);
    // The count of searches so far is what marks the current reading as provisional; the rank
    // alone does not.
    detail.currentSamplesSoFar = 1;
    drawn = chart(detail);
    EXPECT_EQ(drawn.provisional, 80);
    EXPECT_EQ(drawn.provisionalText, "80th \u00B7 provisional");
    // The provisional rank gets the same room as a lone charted rank: one place before it and five
    // after, so 80 gives 79 to 85.
    EXPECT_EQ(drawn.best, 79);
    EXPECT_EQ(drawn.worst, 85);
    EXPECT_EQ(drawn.empty, "First day: the chart starts with tonight\u2019s result.");

    // Without a count of the day's searches the reading is final and nothing is provisional.
    detail.currentSamplesSoFar.reset();
    EXPECT_FALSE(chart(detail).provisional);
}

// A not ranked day has no rank to draw and yet no gap, because the store was read that day. Slots
// 0 and 2 carry an explanation, slots 1 and 3 stay empty.
TEST(KeywordChart, GapsExplainFailedAndSkippedDaysOnly) {
    KeywordDetailModel detail = detailOn(Store::googlePlay);
    detail.series = emptySeries(4);
    detail.series[0].status = ObservationStatus::failed(FailureReason::transient);
    detail.series[1].status = ObservationStatus::notRanked(30);
    detail.series[2].status = ObservationStatus::skipped(SkipReason::noRunThatDay);
    detail.series[3].status = ObservationStatus::measured(4);
    const Chart drawn = chart(detail);
    EXPECT_EQ(drawn.ranks,
              (std::vector<std::optional<int64_t>>{std::nullopt, std::nullopt, std::nullopt, 4}));
    // One slot per day, empty or not. The assertion stops the test before the indexing below could
    // run past the end.
    ASSERT_EQ(drawn.gaps.size(), 4u);
    EXPECT_EQ(drawn.gaps[0], Strings::Status::explanation(detail.series[0].status, 250));
    EXPECT_FALSE(drawn.gaps[1]);
    EXPECT_EQ(drawn.gaps[2], Strings::Status::explanation(detail.series[2].status, 250));
    EXPECT_FALSE(drawn.gaps[3]);
}

TEST(KeywordChart, MarksListingChangesOnTheirDayOnly) {
    KeywordDetailModel detail = detailOn(Store::appStore);
    detail.series = seriesOf({5, 5, 5, 5});
    const auto change = [](ListingField field, Day day) {
        ChangeEvent event;
        event.field = field;
        event.day = day;
        return event;
    };
    // One of the five changes may remain. Rating and installs fall on today but are not marked as
    // listing changes, the name change is before the four days shown, and the keywords change is a
    // day after them.
    detail.changes = {change(ListingField::subtitle, today.adding(-1)), change(ListingField::rating, today),
                      change(ListingField::name, today.adding(-10)),
                      change(ListingField::keywords, today.adding(1)), change(ListingField::installs, today)};
    const Chart drawn = chart(detail);
    ASSERT_EQ(drawn.changes.size(), 1u);
    // The mark's day is an index into the series, not a date: yesterday in a series of four is 2.
    EXPECT_EQ(drawn.changes[0].day, 2);
    EXPECT_EQ(drawn.changes[0].field, Strings::fieldName(ListingField::subtitle));
}

TEST(KeywordChart, LabelsFollowTheLengthOfThePeriod) {
    // 30 days ending Monday 31 March 2025: the Mondays 3, 10, 17, 24 and 31 March.
    std::vector<Day> days = Day{2025, 3, 2}.through(today);
    std::vector<Chart::Label> drawn = labels(days);
    // The window starts on Sunday 2 March at index 0, so the first Monday is index 1 and the last
    // is 1 + 4 × 7 = 29.
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(drawn[0].day, 1);
    EXPECT_EQ(drawn[0].text, "3 Mar");
    EXPECT_EQ(drawn[4].day, 29);
    EXPECT_EQ(drawn[4].text, "31 Mar");

    // Ninety days are labelled by month, at the first day of each: 1 January, 1 February and 1
    // March.
    days = today.adding(-89).through(today);
    drawn = labels(days);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].text, "Jan");
    EXPECT_EQ(days[static_cast<size_t>(drawn[0].day)], (Day{2025, 1, 1}));
    EXPECT_EQ(drawn[2].text, "Mar");

    // Over more than a year the labels go by quarter and name the year. The window opens a day
    // before January 2024 and ends a day before April 2025, so five quarters start inside it.
    days = Day{2023, 12, 31}.through(today);
    drawn = labels(days);
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(drawn[0].text, "Jan 2024");
    EXPECT_EQ(drawn[1].text, "Apr 2024");
    EXPECT_EQ(drawn[4].text, "Jan 2025");
}

TEST(KeywordChart, TheAllPeriodStartsAtTheFirstDayWithAReading) {
    // Ten years of days, read from 1 January 2025 on: a failed first day, then ranks.
    KeywordDetailModel detail = detailOn(Store::appStore);
    detail.series = emptySeries(allDays);
    // Today is the 90th day of the year, so the entry 90 from the end is 1 January. The assertion
    // below holds the rest of the test to that.
    const size_t first = detail.series.size() - 90;
    ASSERT_EQ(detail.series[first].day, (Day{2025, 1, 1}));
    detail.series[first].status = ObservationStatus::failed(FailureReason::transient);
    for (size_t i = first + 1; i < detail.series.size(); ++i)
        detail.series[i].status = ObservationStatus::measured(static_cast<int64_t>(5 + i % 3));
    // This change lies inside the ten years of the series but before the first reading. It must go
    // when the chart is cut, or its mark would point at a day no longer drawn.
    ChangeEvent before;
    before.field = ListingField::subtitle;
    before.day = Day{2024, 6, 1};
    detail.changes = {before};

    const Chart all = view(detail, allDays, {}, std::nullopt).chart;
    EXPECT_EQ(all.days, 90);
    ASSERT_EQ(all.gaps.size(), 90u);
    // A failed day counts as a reading when the start is chosen, so the chart begins with it and
    // keeps its explanation.
    EXPECT_TRUE(all.gaps[0]);
    // After the cut, index 1 of the chart is index first + 1 of the series, so the ranks must move
    // together with the days.
    EXPECT_EQ(all.ranks[1], 5 + static_cast<int64_t>((first + 1) % 3));
    EXPECT_TRUE(all.changes.empty());
    // Ninety days: one label a month, the first on the first day.
    ASSERT_EQ(all.labels.size(), 3u);
    EXPECT_EQ(all.labels[0].day, 0);
    EXPECT_EQ(all.labels[0].text, "Jan");

    // The other periods keep their whole window, the days before the first reading included.
    detail.series.erase(detail.series.begin(), detail.series.end() - 120);
    // The series now holds 30 empty days and then the 90 of 2025. The chart's length comes from
    // the series, not from the period passed, hence 120.
    EXPECT_EQ(view(detail, 90, {}, std::nullopt).chart.days, 120);

    // Nothing read yet: today alone, waiting for its first measurement.
    detail.series = emptySeries(allDays);
    const Chart unread = chart(detail, Calendar::utc(), ChartStart::firstReading);
    EXPECT_EQ(unread.days, 1);
    EXPECT_EQ(unread.empty, "The chart will show after the first measurements.");
}

// The dials come in a fixed order that the tests index directly: change over seven days, best
// rank, popularity, difficulty, correction.
TEST(KeywordDials, SevenDayChangeAndBestRank) {
    KeywordDetailModel detail = detailOn(Store::appStore);
    std::vector<Dial> shown = dials(detail);
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].label, "Over 7 Days");
    EXPECT_EQ(shown[0].parts,
              (std::vector<Dial::Part>{{"\u2014", Hue::graphite, "placeholder", 22, 400, std::nullopt}}));
    EXPECT_EQ(shown[1].parts.size(), 1u);

    // A negative change is a loss of places. The text drops the sign, and the hue and the caret
    // carry the direction.
    detail.delta7 = -3;
    detail.best = BestRank{1, Day{2025, 3, 12}};
    shown = dials(detail);
    EXPECT_EQ(shown[0].parts, (std::vector<Dial::Part>{{"3", Hue::loss, "delta", 15, 600, Ph::caretDown}}));
    // The best rank is split into runs so that the ordinal can be smaller: 13.64 is 0.62 of the
    // numeral's 22. The blanks between the runs belong to the text of the last one.
    EXPECT_EQ(shown[1].parts,
              (std::vector<Dial::Part>{{"1", Hue::ink, "numeral", 22, 400, std::nullopt},
                                       {"st", Hue::ink, "ordinal", 13.64, 400, std::nullopt},
                                       {"  on 12 Mar", Hue::graphite, "text", 11.5, 400, std::nullopt}}));
    // Zero is a known change and shows an equals sign, unlike an absent change, which shows the
    // dash.
    detail.delta7 = 0;
    EXPECT_EQ(dials(detail)[0].parts[0].text, "=");
    detail.delta7 = 2;
    EXPECT_EQ(dials(detail)[0].parts[0].glyph, Ph::caretUp);
}

TEST(KeywordDials, PopularityFromAppleAnEstimateOrNothing) {
    KeywordDetailModel detail = detailOn(Store::appStore);
    Dial dial = dials(detail)[2];
    EXPECT_EQ(dial.parts.size(), 1u);
    EXPECT_EQ(dial.parts[0].text, "Not estimated yet");
    EXPECT_EQ(dial.help,
              "Not estimated yet: Keldra estimates it from the store\u2019s suggestions once a week, after "
              "the day\u2019s measurement.");

    detail.estimate = PopularityEstimate{};
    detail.estimate->value = 40;
    dial = dials(detail)[2];
    ASSERT_EQ(dial.parts.size(), 3u);
    EXPECT_EQ(dial.parts[0].text, "~40");
    EXPECT_EQ(dial.parts[1].text, " / 100");
    EXPECT_EQ(dial.parts[2].text, "  estimate");

    // The estimate is still set here, so this also checks that Apple's figure wins over it.
    detail.popularity = 62;
    dial = dials(detail)[2];
    ASSERT_EQ(dial.parts.size(), 2u);
    EXPECT_EQ(dial.parts[0].hue, Hue::signal);
    EXPECT_EQ(dial.help,
              "The keyword\u2019s popularity according to Apple (Apple Ads), from 1 to 100, updated weekly.");

    // The reading is taken at noon UTC and the dials are asked with the UTC calendar, so the day
    // shown is 20 March whatever the time zone of the machine.
    detail.popularityReading =
        PopularityReading{62, "2025-W12", PopularitySource::astro,
                          Day{2025, 3, 20}.startDate(Calendar::utc()) + std::chrono::hours(12)};
    dial = dials(detail, Calendar::utc())[2];
    ASSERT_EQ(dial.parts.size(), 3u);
    EXPECT_EQ(dial.parts[2].text, "  via Astro, 20 Mar");
}

// Two different reasons for a missing difficulty must stay apart: a store for which it is not
// offered, and an App Store keyword with too few known review counts.
TEST(KeywordDials, DifficultyAndCorrection) {
    KeywordDetailModel detail = detailOn(Store::googlePlay);
    EXPECT_EQ(dials(detail)[3].parts[0].text, "App Store only");
    detail = detailOn(Store::appStore);
    EXPECT_EQ(dials(detail)[3].parts[0].text, "not enough known reviews");
    EXPECT_EQ(dials(detail)[3].help,
              "It takes at least 5 apps in the top 10 with a known review count (App Store).");

    // The value fits the same scale as in the grid: 20 times the base-ten logarithm of 12,000 is
    // 81.58, cut to 81. The median itself is shortened to 12 with a K after a narrow no-break
    // space.
    detail.competition = Competition{12000, 8, Competition::Level::veryHigh};
    const Dial dial = dials(detail)[3];
    ASSERT_EQ(dial.parts.size(), 4u);
    EXPECT_EQ(dial.parts[0].text, "81");
    EXPECT_EQ(dial.parts[0].hue, Hue::loss);
    EXPECT_EQ(dial.parts[1].text, " / 100  ");
    EXPECT_EQ(dial.parts[2].text, "very high");
    EXPECT_EQ(dial.parts[3].text, " \u00B7 12\u202Fk reviews");

    // Any status other than a correction reads as none, and here there is no status at all. The
    // correction shows the store's words without the rank 3.
    EXPECT_EQ(dials(detail)[4].parts[0].text, "none");
    detail.current = ObservationStatus::corrected("calendar", 3);
    const Dial correction = dials(detail)[4];
    EXPECT_EQ(
        correction.parts,
        (std::vector<Dial::Part>{{"\u201Ccalendar\u201D", Hue::amberInk, "text", 13, 600, std::nullopt}}));
}

// The state flag is set where there is no result to show: no status, a failed day, a skipped day.
// A suspect reading has a help text too but is not a state, so the two flags cannot be merged.
TEST(KeywordReading, EachStatusHasItsFigure) {
    struct Case {
        std::optional<ObservationStatus> status;
        std::string text;
        double size;
        Hue hue;
        bool state;
        bool help;
    };
    const std::vector<Case> cases = {
        {std::nullopt, "\u2026", 64, Hue::graphite, true, true},
        {ObservationStatus::measured(7), "7", 84, Hue::ink, false, false},
        {ObservationStatus::notRanked(30), ">30", 56, Hue::graphite, false, false},
        {ObservationStatus::corrected("calendar", 2), "calendar", 40, Hue::amber, false, false},
        {ObservationStatus::suspect("canary", 9), "9?", 64, Hue::amber, false, true},
        {ObservationStatus::suspect("canary"), "?", 64, Hue::amber, false, true},
        {ObservationStatus::failed(FailureReason::transient), "", 64, Hue::graphite, true, true},
        {ObservationStatus::skipped(SkipReason::noRunThatDay), "", 64, Hue::graphite, true, true},
    };
    for (const Case& c : cases) {
        KeywordDetailModel detail = detailOn(Store::googlePlay);
        detail.current = c.status;
        // The depth comes from the store here, while the expected help below is worded for 30. The
        // two have to agree wherever an explanation names the depth.
        const Reading shown = reading(detail, searchDepth(Store::googlePlay));
        EXPECT_EQ(shown.text, c.text);
        EXPECT_EQ(shown.size, c.size);
        EXPECT_EQ(shown.hue, c.hue) << c.text;
        EXPECT_EQ(shown.state, c.state);
        EXPECT_EQ(shown.help.has_value(), c.help) << c.text;
        if (c.help) {
            EXPECT_EQ(shown.help, Strings::Status::explanation(c.status, 30));
        }
    }
    KeywordDetailModel detail = detailOn(Store::appStore);
    detail.current = ObservationStatus::measured(3);
    EXPECT_EQ(reading(detail, 250).suffix, "rd");
    // A count of searches makes the same rank provisional, which turns its hue from ink to
    // graphite.
    detail.currentSamplesSoFar = 2;
    EXPECT_EQ(reading(detail, 250).hue, Hue::graphite);
}

TEST(KeywordTop, ResultRowsCarryTheirMovesAndDetails) {
    KeywordDetailModel detail = detailOn(Store::googlePlay);
    // The four rows cover the kinds of movement: down 3 becomes -3, a new entry has a word and no
    // delta, up 0 keeps a delta of 0 but has no help, and up 1 has both. The second row has no
    // name, so its id stands in.
    detail.serp = {result(1, "com.a", "Alpha", false, Movement::down(3)),
                   result(2, "com.b", "", false, Movement::isNew()),
                   result(3, "com.c", "Gamma", true, Movement::up(0)),
                   result(4, "com.d", "Delta", false, Movement::up(1))};
    detail.serp[0].entry.subtitle = "Daily goals";
    detail.serp[0].face = AppFace{std::nullopt, 4.6, 1200};
    detail.serp[3].entry.subtitle = "Plain";
    const std::vector<KeywordPresenter::SerpRow> rows = top(detail);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].delta, -3);
    EXPECT_EQ(rows[0].deltaHelp, Strings::Today::lost(3));
    // Rating and subtitle are joined with a middle dot when both are known. The last row has a
    // subtitle alone and must show it without the dot, and a row with neither has no detail.
    EXPECT_EQ(rows[0].detail, *Strings::rating(*detail.serp[0].face) + " \u00B7 Daily goals");
    EXPECT_EQ(rows[1].name, "com.b");
    EXPECT_EQ(rows[1].new_, "new");
    EXPECT_FALSE(rows[1].delta);
    EXPECT_FALSE(rows[1].detail);
    EXPECT_EQ(rows[2].delta, 0);
    EXPECT_FALSE(rows[2].deltaHelp);
    EXPECT_TRUE(rows[2].mine);
    EXPECT_EQ(rows[3].deltaHelp, "up 1 in 7 days");
    EXPECT_EQ(rows[3].detail, "Plain");
    for (const KeywordPresenter::SerpRow& row : rows)
        EXPECT_EQ(row.store, "android");
}

// The note appears when the listed results disagree with the day's rank. Own app listed at 7 with
// a rank of 7 needs none, and a rank of 8 does.
TEST(KeywordTop, OneSearchNoteWhenTheResultsShowAnotherRank) {
    KeywordDetailModel detail = detailOn(Store::appStore);
    detail.serp = {result(6, "x", "X"), result(7, "mine", "Mine", true)};
    detail.current = ObservationStatus::measured(7);
    EXPECT_FALSE(oneSearch(detail));
    detail.current = ObservationStatus::measured(8);
    EXPECT_EQ(
        oneSearch(detail),
        "As the day's first search showed it: the order moves a little from one search to the next, so your "
        "position, 8th, is the middle of the day's three searches.");
    // Removing the own row leaves results without the app. That contradicts a measured rank, so
    // the note stays, but it agrees with a not ranked status, so the note goes.
    detail.serp.pop_back();
    EXPECT_TRUE(oneSearch(detail));
    detail.current = ObservationStatus::notRanked(250);
    EXPECT_FALSE(oneSearch(detail));
}

TEST(KeywordExperiment, WithoutOneTheListingDidNotChange) {
    KeywordDetailModel detail = detailOn(Store::appStore);
    Experiment block = experiment(detail);
    EXPECT_EQ(block.title, "Experiment");
    EXPECT_TRUE(block.tiles.empty());
    EXPECT_EQ(block.note, "No change to your listing in this country in the last 5 weeks.");

    ExperimentProgress progress;
    progress.field = ListingField::subtitle;
    progress.before = "Old words";
    progress.after = "New words";
    progress.country = "fr";
    progress.openedOn = Day{2025, 3, 5};
    progress.verdictOn = Day{2025, 4, 2};
    // The phrase has the id of the detail's own phrase, 40. It has a figure for one side and none
    // for the other, which gives one filled tile and one dash.
    progress.phrases = {{40, "habit tracker", 12.25, std::nullopt}};
    detail.experiment = progress;
    block = experiment(detail);
    EXPECT_EQ(block.title, "Experiment \u00B7 " + Strings::fieldName(ListingField::subtitle) + " FR (5 Mar)");
    EXPECT_EQ(block.replaces, "\u201CNew words\u201D replaces \u201COld words\u201D.");
    ASSERT_EQ(block.tiles.size(), 3u);
    // 12.25 is exact in binary, so cutting it to one decimal is a true tie, and it shows as 12.2,
    // not 12.3.
    EXPECT_EQ(block.tiles[0].value, "12.2");
    EXPECT_EQ(block.tiles[1].value, "\u2014");
    EXPECT_EQ(block.tiles[2].value, "?");
    EXPECT_EQ(block.tiles[2].label, "verdict on 2 Apr");
    EXPECT_EQ(block.tiles[2].hue, Hue::amber);

    // The old and new words are still set, but for a description hash they must not be quoted as a
    // replacement.
    detail.experiment->field = ListingField::descriptionHash;
    // Without phrases the block still has three tiles, the figures shown as dashes, so the layout
    // does not depend on the data.
    detail.experiment->phrases.clear();
    block = experiment(detail);
    EXPECT_FALSE(block.replaces);
    ASSERT_EQ(block.tiles.size(), 3u);
    EXPECT_EQ(block.tiles[0].value, "\u2014");
}

// The title is a list of runs to be drawn one after another, with the spaces inside the texts. A
// measured rank needs four so that its ordinal can be raised; other readings fit in one.
TEST(KeywordProvenance, TitleRunsFollowTheReading) {
    KeywordDetailModel detail = detailOn(Store::appStore);
    detail.current = ObservationStatus::measured(2);
    std::vector<Dial::Part> title = provenanceTitle(detail);
    ASSERT_EQ(title.size(), 4u);
    EXPECT_EQ(title[0].text, "Where This ");
    EXPECT_EQ(title[1].text, "2");
    EXPECT_EQ(title[2].text, "nd");
    EXPECT_EQ(title[2].style, "raised");
    EXPECT_EQ(title[2].size, 8.5);
    EXPECT_EQ(title[3].text, " Comes From");
    for (const Dial::Part& part : title) {
        EXPECT_EQ(part.weight, 600);
        EXPECT_EQ(part.hue, Hue::ink);
    }
    detail.current = ObservationStatus::notRanked(250);
    title = provenanceTitle(detail);
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].text, "Where This \u201C>250\u201D Comes From");
    // With no reading to quote, the title falls back to general wording.
    detail.current.reset();
    EXPECT_EQ(provenanceTitle(detail)[0].text, "Where This Measurement Comes From");
}

TEST(KeywordNotesBlock, OthersLeaveOutTheConceptsOwnTagsIgnoringCase) {
    // Text and concept differ in case alone, which counts as the same, so the shared line does not
    // name the concept.
    KeywordDetailModel detail = detailOn(Store::appStore, "Habit Tracker", "habit tracker");
    // The state lists the note, the concept's own tags, the tags to offer, the busy flag and the
    // failure. The offered brand matches the own Brand when case is ignored, so seasonal alone is
    // left.
    const Notes block =
        notes({"why", {"Brand"}, {"brand", "seasonal"}, true, "The note couldn\u2019t be saved: x"}, detail);
    EXPECT_EQ(block.concept_, 7);
    EXPECT_EQ(block.shared, "The same in every country");
    EXPECT_EQ(block.tags, std::vector<std::string>{"Brand"});
    // The help texts run parallel to the tags: the entry at an index describes the tag at the same
    // index.
    EXPECT_EQ(block.removeHelps, std::vector<std::string>{"Remove the tag \u201CBrand\u201D"});
    EXPECT_EQ(block.others, std::vector<std::string>{"seasonal"});
    EXPECT_EQ(block.addThis, std::vector<std::string>{"Add the tag \u201Cseasonal\u201D"});
    EXPECT_TRUE(block.busy);
    EXPECT_EQ(block.failure, "The note couldn\u2019t be saved: x");

    detail.concept_ = "suivi d'habitudes";
    EXPECT_EQ(notes(NoteState{}, detail).shared, "Shared by \u201Csuivi d'habitudes\u201D in every country");
}

TEST(KeywordView, AssemblesTheHeadAndFallbacks) {
    KeywordDetailModel detail = detailOn(Store::mac, "Habit Tracker", "habit tracker");
    detail.series = emptySeries(30);
    // 60 is not one of the three periods offered, so none may be marked as chosen.
    View page = view(detail, 60, {}, std::nullopt);
    EXPECT_EQ(page.phraseID, 40);
    EXPECT_EQ(page.eyebrow, "Keyword \u00B7 " + Strings::countryName("fr") + " \u00B7 Mac");
    ASSERT_EQ(page.periods.size(), 3u);
    for (const View::Period& period : page.periods)
        EXPECT_FALSE(period.chosen);
    EXPECT_FALSE(page.meaning);
    EXPECT_FALSE(page.provisional);
    EXPECT_FALSE(page.localWord);
    EXPECT_EQ(page.topEmpty, "The ranking will show after the first measurement.");
    EXPECT_EQ(page.provenance, std::vector<std::string>{"No measurement for this keyword yet."});
    // Without a status the help is worded for the Mac store's depth of 15.
    EXPECT_EQ(page.reading.help, Strings::Status::explanation(std::nullopt, 15));

    detail.concept_ = "habits";
    // No current status is set, so the line about the day's searches depends on the count alone.
    detail.currentSamplesSoFar = 2;
    // A period of 90 is the second one offered. A copied word offers the search for a local one,
    // with the concept as its focus; the replaced word further down has a text and no such offer.
    page = view(detail, 90, {}, LocalWordNote::Line::copied({"fr", "en"}));
    EXPECT_TRUE(page.periods[1].chosen);
    EXPECT_EQ(page.meaning, "meaning: habits");
    EXPECT_EQ(page.provisional, "Provisional \u00B7 search 2 of 3 today");
    ASSERT_TRUE(page.localWord);
    EXPECT_EQ(page.localWord->find, "Find the Local Word");
    EXPECT_EQ(page.localWord->focus, "habits");

    page = view(detail, 30, {}, LocalWordNote::Line::replacedBy({"habit", Day{2025, 3, 1}}));
    EXPECT_EQ(page.localWord->text, "Was \u201Chabit\u201D until 1 Mar");
    EXPECT_FALSE(page.localWord->find);
}

TEST(KeywordView, JSONLeavesAbsentFieldsOutAndKeepsNullSlots) {
    KeywordDetailModel detail = detailOn(Store::appStore);
    // Yesterday has no status and today is rank 12, which gives both a null slot and a filled one.
    detail.series = seriesOf({0, 12});
    const JSON json = view(detail, 30, {}, std::nullopt);
    EXPECT_FALSE(json.contains("meaning"));
    EXPECT_FALSE(json.contains("localWord"));
    EXPECT_FALSE(json.contains("oneSearch"));
    // Inside these lists an absent value is written as null, not left out as a field would be,
    // since dropping it would shift the later days to the wrong index.
    EXPECT_EQ(writeJSON(json["chart"]["ranks"]), "[null,12]");
    EXPECT_EQ(writeJSON(json["chart"]["gaps"]), "[null,null]");
    EXPECT_FALSE(json["chart"].contains("empty"));
    EXPECT_EQ(json["caretUp"], 0xE13C);
    EXPECT_EQ(json["notes"]["glyphs"]["tag"], 0xE478);
    EXPECT_EQ(json["dials"][0]["parts"][0]["hue"], "graphite");
    EXPECT_FALSE(json["dials"][0]["parts"][0].contains("glyph"));
    EXPECT_EQ(json["notes"]["concept"], 7);
    std::vector<std::string> keys;
    for (const auto& item : json.items())
        keys.push_back(item.key());
    // The whole order is pinned. The optional keys for meaning, provisional, local word, one
    // search and empty ranking do not apply to this detail, so they must not appear.
    EXPECT_EQ(keys, (std::vector<std::string>{"phraseID", "eyebrow", "periods", "title", "reading", "dials",
                                              "chartTitle", "chartDetail", "chart", "topTitle", "topDetail",
                                              "top", "experiment", "provenanceTitle", "provenance", "notes",
                                              "footnote", "caretUp", "caretDown"}));
    // Before any measurement the note on the ranking stands between the top's detail and its rows.
    detail.series = emptySeries(2);
    const JSON waiting = view(detail, 30, {}, std::nullopt);
    std::vector<std::string> order;
    for (const auto& item : waiting.items())
        order.push_back(item.key());
    const auto note = std::find(order.begin(), order.end(), "topEmpty");
    // This has to stop the test when the key is missing, because the next lines read the
    // neighbours of the position found.
    ASSERT_NE(note, order.end());
    EXPECT_EQ(*(note - 1), "topDetail");
    EXPECT_EQ(*(note + 1), "top");
}

// The note depends on whether a measurement is known from the series, the current status or the
// best rank. A failed day is not a measurement, so the note stays for it.
TEST(KeywordView, TheRankingNoteIsOnlyForAKeywordNeverMeasured) {
    struct Case {
        const char* name;
        std::function<void(KeywordDetailModel&)> change;
        bool note;
    };
    const Case cases[] = {
        {"never measured", [](KeywordDetailModel&) {}, true},
        {"measured days without kept results",
         [](KeywordDetailModel& d) {
             d.series = seriesOf({0, 12, 9});
         },
         false},
        {"a reading today", [](KeywordDetailModel& d) { d.current = ObservationStatus::measured(4); }, false},
        {"a best rank from before the period",
         [](KeywordDetailModel& d) {
             // 2 January lies outside the 30 days shown, so the best rank is the sole sign that
             // the keyword was measured before.
             d.best = BestRank{3, Day{2025, 1, 2}};
         },
         false},
        {"only failed days",
         [](KeywordDetailModel& d) {
             d.series.back().status = ObservationStatus::failed(FailureReason::offline);
             // The current status repeats the last day's failure, so neither place holds a
             // measurement.
             d.current = d.series.back().status;
         },
         true},
    };
    for (const Case& c : cases) {
        KeywordDetailModel detail = detailOn(Store::appStore);
        detail.series = emptySeries(30);
        c.change(detail);
        const View page = view(detail, 30, {}, std::nullopt);
        // No case sets any results, so the rows are empty in all five and cannot be what decides
        // the note.
        EXPECT_EQ(page.topEmpty.has_value(), c.note) << c.name;
        EXPECT_TRUE(page.top.empty()) << c.name;
    }
}

}  // namespace KeywordPresenterTests
}  // namespace quorvel
