// The keyword cells: grid rank cells, positions, difficulty and popularity, and their JSON.
#include <gtest/gtest.h>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/Competition.h"
#include "QuorvelCore/Strings/Estimate.h"
#include "QuorvelCore/Strings/Keywords.h"
#include "QuorvelModels/Keywords/KeywordsPresenter+Cells.h"

using namespace quorvel;
namespace KP = quorvel::KeywordsPresenter;

namespace {

using Status = std::optional<ObservationStatus>;

// Pins the hue bands of a measured rank from both sides: 1 to 10 are signal, 11 to 50 are ink, and
// 51 is already graphite. Moving a limit by one breaks the row on that side.
TEST(KeywordCells, GridCellTable) {
    struct Case {
        Status status;
        std::string kind, text;
        Hue hue;
    };
    // Failed and skipped days share the kind hatch with no text, so their reason can reach the
    // reader only through the help. A suspect status keeps its rank before the question mark when
    // it has one, as 7?, and shows the mark alone when it has none. The range 9 to 14 given with
    // rank 11 leaves the cell as a plain 11.
    const std::vector<Case> cases = {
        {std::nullopt, "pending", "…", Hue::graphite},
        {ObservationStatus::measured(1), "rank", "1", Hue::signal},
        {ObservationStatus::measured(10), "rank", "10", Hue::signal},
        {ObservationStatus::measured(11, 9, 14), "rank", "11", Hue::ink},
        {ObservationStatus::measured(50), "rank", "50", Hue::ink},
        {ObservationStatus::measured(51), "rank", "51", Hue::graphite},
        {ObservationStatus::notRanked(250), "notRanked", ">250", Hue::graphite},
        {ObservationStatus::corrected("habit traker", 4), "corrected", "habit traker", Hue::amberInk},
        {ObservationStatus::suspect("canary", 7), "suspect", "7?", Hue::amber},
        {ObservationStatus::suspect("canary"), "suspect", "?", Hue::amber},
        {ObservationStatus::failed(FailureReason::blocked), "hatch", "", Hue::graphite},
        {ObservationStatus::skipped(SkipReason::noRunThatDay), "hatch", "", Hue::graphite},
    };
    for (const Case& c : cases) {
        // The phrase id 42, the pale flag and the help text are the caller's and must come back
        // unchanged whatever the status is.
        const KP::Cell cell = KP::cell(42, c.status, true, "why");
        EXPECT_EQ(cell, (KP::Cell{42, c.kind, c.text, c.hue, true, "why"})) << c.kind << " " << c.text;
    }
}

// The position follows other rules than the grid cell: rank 51 stays ink here although the grid
// greys it, and a suspect status shows the doubtful wording without its rank 3. The last flag of
// the short rows is numeral, true just for measured ranks.
TEST(KeywordCells, PositionTable) {
    struct Case {
        Status status;
        int64_t depth;
        KP::Position position;
    };
    // No status, a failed day and a skipped day must give the same position. The corrected row is
    // the one that also carries a glyph and a help text.
    const std::vector<Case> cases = {
        {std::nullopt, 250, {Strings::Keywords::notMeasured(), Hue::graphite, false}},
        {ObservationStatus::failed(FailureReason::offline),
         250,
         {Strings::Keywords::notMeasured(), Hue::graphite, false}},
        {ObservationStatus::skipped(SkipReason::marketDisabled),
         250,
         {Strings::Keywords::notMeasured(), Hue::graphite, false}},
        {ObservationStatus::measured(10), 250, {"#10", Hue::signal, true}},
        {ObservationStatus::measured(11), 250, {"#11", Hue::ink, true}},
        {ObservationStatus::measured(51), 250, {"#51", Hue::ink, true}},
        // The store's depth, not the status's own cap.
        {ObservationStatus::notRanked(250), 15, {"Not in top 15", Hue::graphite, false}},
        {ObservationStatus::corrected("focus timr"),
         30,
         {"focus timr", Hue::amberInk, false, Ph::arrowUUpRight,
          Strings::Keywords::storeShowsHelp("focus timr")}},
        {ObservationStatus::suspect("cross-check", 3),
         250,
         {Strings::Keywords::doubtful(), Hue::amberInk, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KP::position(c.status, c.depth), c.position) << c.position.text;
}

// The expected values fit 20 times the base-ten logarithm of the median, cut to a whole number: 99
// gives 39.9 and shows 39, 100 gives exactly 40, and 5,000 gives 73.98 and shows 73. Rounding
// instead of cutting would break the rows for 99 and 5,000.
TEST(KeywordCells, DifficultyByMedianAndLevel) {
    struct Case {
        int64_t median;
        Competition::Level level;
        std::string value, label;
        Hue hue;
    };
    // Label and hue go with the level, so the medians 1 and 99, both low, differ in their value
    // alone.
    const std::vector<Case> cases = {
        {1, Competition::Level::low, "0", Strings::Competition::low(), Hue::gain},
        {99, Competition::Level::low, "39", Strings::Competition::low(), Hue::gain},
        {100, Competition::Level::medium, "40", Strings::Competition::medium(), Hue::ink},
        {5'000, Competition::Level::high, "73", Strings::Competition::high(), Hue::amber},
        {100'000, Competition::Level::veryHigh, "100", Strings::Competition::veryHigh(), Hue::loss},
    };
    for (const Case& c : cases) {
        const Competition competition{c.median, 8, c.level};
        const KP::Difficulty cell = KP::difficulty(competition);
        EXPECT_EQ(cell, (KP::Difficulty{c.value, c.label, c.hue,
                                        Strings::Competition::difficultyHelp(competition)}))
            << c.median;
    }
}

// A figure is either a whole number, which fills a meter, or an estimate, which gets a tilde and a
// label but no meter. With no figure there is a dash and a help text.
TEST(KeywordCells, PopularityOfAppleFiguresAndEstimates) {
    EXPECT_EQ(KP::popularity(std::nullopt, "focus", Store::appStore),
              (KP::Popularity{"—", std::nullopt, std::nullopt, Strings::Estimate::notYet()}));
    EXPECT_EQ(KP::popularity(PopularityFigure{int64_t{100}}, "focus", Store::appStore),
              (KP::Popularity{"100", 1.0}));
    // The meter is the figure as a share of 100, so 5 becomes 0.05. The label and help are left
    // out of the expected value because a plain number has neither.
    EXPECT_EQ(KP::popularity(PopularityFigure{int64_t{5}}, "focus", Store::appStore),
              (KP::Popularity{"5", 0.05}));
    // The fields agree with each other: foc is the first 3 letters of focus. The explanation is
    // built from this same estimate, so the help must describe these values.
    PopularityEstimate estimate;
    estimate.value = 40;
    estimate.letters = 3;
    estimate.place = 2;
    estimate.typed = "foc";
    const KP::Popularity estimated = KP::popularity(PopularityFigure{estimate}, "focus", Store::googlePlay);
    EXPECT_EQ(estimated,
              (KP::Popularity{"~40", std::nullopt, Strings::Estimate::word(),
                              Strings::Estimate::explanation(estimate, "focus", Store::googlePlay)}));
}

// The comparisons are on the written text, so the order of the keys counts as much as their
// values.
TEST(KeywordCells, JSONInFieldOrderWithAbsentFieldsLeftOut) {
    // A false flag is a value, not an absent field, so pale is still written.
    EXPECT_EQ(writeJSON(JSON(KP::cell(7, ObservationStatus::measured(3), false, "h"))),
              R"({"phraseID":7,"kind":"rank","text":"3","hue":"signal","pale":false,"help":"h"})");
    EXPECT_EQ(writeJSON(JSON(KP::position(ObservationStatus::measured(3), 250))),
              R"({"text":"#3","hue":"signal","numeral":true})");
    // The glyph goes out as a number, the code point, not as a character or a name.
    const JSON corrected = KP::position(ObservationStatus::corrected("x"), 250);
    EXPECT_EQ(corrected["glyph"], 0xE08C);
    EXPECT_EQ(writeJSON(JSON(KP::popularity(PopularityFigure{int64_t{5}}, "a", Store::appStore))),
              R"({"value":"5","meter":0.05})");
    EXPECT_EQ(writeJSON(JSON(KP::Hint{"t", "c"})), R"({"text":"t","connect":"c"})");
}

}  // namespace
