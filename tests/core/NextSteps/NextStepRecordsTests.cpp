// The advice records: kinds, placement keys, weeks, draft fields, the report's start days, titles.
#include <gtest/gtest.h>

#include "QuorvelCore/NextSteps/NextStepsReport.h"
#include "support/Values.h"

namespace quorvel {
namespace {

using testvalues::day;

// Numbers outside 0 to 9 give no kind instead of an invalid one. Both ends are fixed here, so a
// kind inserted in between would move verdict off 9 and fail this test. Kinds also compare in the
// order of their values.
TEST(NextStepRecords, KindsFollowTheirRawValues) {
    EXPECT_FALSE(NextStep::kindOf(10));
    EXPECT_FALSE(NextStep::kindOf(-1));
    EXPECT_EQ(NextStep::kindOf(0), NextStep::Kind::undoChange);
    EXPECT_EQ(NextStep::kindOf(9), NextStep::Kind::verdict);
    EXPECT_LT(NextStep::Kind::lostGround, NextStep::Kind::localWords);
}

// These keys end the ids of steps, as in "near|1|collage|put:subtitle:collage", so a change of
// format changes the ids as well. A put joins its words with spaces and keeps the last colon even
// without words; a move names just its slot.
TEST(NextStepRecords, PlacementKeys) {
    EXPECT_EQ(NextStep::Placement::move(ListingSlot::keywords).key(), "move:keywords");
    EXPECT_EQ(NextStep::Placement::put({}, ListingSlot::name).key(), "put:name:");
    EXPECT_EQ(NextStep::Placement::put({"a", "b"}, ListingSlot::title).key(), "put:title:a b");
    EXPECT_EQ(NextStep::Placement::put({"photo", "editor"}, ListingSlot::subtitle).key(),
              "put:subtitle:photo editor");
}

TEST(NextStepRecords, AWeekIsAbsentOnlyBeyondItsCap) {
    WeekRanks week;
    week.cap = 250;
    week.median = 250.0;
    // A median equal to the cap is still a rank. The comparison is strict, so 251 is the first
    // whole number that counts as absent.
    EXPECT_FALSE(week.isAbsent());
    week.median = 251.0;
    EXPECT_TRUE(week.isAbsent());
}

TEST(NextStepRecords, DraftFieldLengths) {
    // The two optional texts are the current one and the proposed one. With neither, over() is a
    // plain 0, while cost() and left() are empty because there is nothing to measure.
    ListingDraft::Field none{ListingSlot::subtitle, std::nullopt, std::nullopt, {}, {}};
    EXPECT_EQ(none.over(), 0);
    EXPECT_FALSE(none.cost());
    EXPECT_FALSE(none.left());

    ListingDraft::Field longer{ListingSlot::subtitle, std::string(20, 'a'), std::string(35, 'b'), {}, {}};
    // Against the subtitle's 30 characters, the proposed 35 are 5 over and cost 35 - 20 = 15 more
    // than the current text. The room left comes from the current text, 30 - 20 = 10, not from the
    // proposal.
    EXPECT_EQ(longer.over(), 5);
    EXPECT_EQ(longer.cost(), 15);
    EXPECT_EQ(longer.left(), 10);

    ListingDraft::Field keywords{ListingSlot::keywords, std::string(95, 'k'), std::nullopt, {}, {}};
    // The keyword field holds 100 characters, so 95 leave 5. A cost needs both texts and stays
    // empty without a proposal.
    EXPECT_EQ(keywords.left(), 5);
    EXPECT_FALSE(keywords.cost());
    // Characters as the user sees them: an accent written as a combining mark is one.
    std::string accented(31, 'e');
    accented.append("\u0301");
    ListingDraft::Field accents{ListingSlot::name, std::nullopt, accented, {}, {}};
    // The mark joins the last letter, so the name has 31 characters and is 1 over its 30. Counting
    // code points would give 2 over, and counting UTF-8 bytes 3.
    EXPECT_EQ(accents.over(), 1);
}

TEST(NextStepRecords, AFreshStepHasNothingButItsIdentity) {
    const NextStep step("near|1|x|move:subtitle", NextStep::Kind::nearTop10, TrackedApp{}, "x", {"us"});
    EXPECT_FALSE(step.placement);
    EXPECT_FALSE(step.popularity);
    EXPECT_TRUE(step.order.empty());
    NextStep other = step;
    other.order = {1.0};
    // Comparison takes in the order too, so two steps with the same id can still be unequal.
    EXPECT_NE(step, other);
}

TEST(NextStepRecords, StartDaysWhileMeasurementsAreYoung) {
    NextStepsReport report;
    report.firstMeasured = day("2025-03-01");
    report.day = day("2025-03-04");
    // Six days after the first measurement, which completes a week of seven. Lost ground compares
    // two weeks and so starts after thirteen days, on 2025-03-14.
    EXPECT_EQ(report.nearStarts(), day("2025-03-07"));
    EXPECT_EQ(report.lostStarts(), day("2025-03-14"));
    report.day = day("2025-03-07");
    // On the start day itself the date is gone, because there is nothing left to wait for.
    EXPECT_FALSE(report.nearStarts());
    EXPECT_EQ(report.lostStarts(), day("2025-03-14"));
    report.olderMeasurements = true;
    // Older measurements remove the wait even though 2025-03-14 is still ahead.
    EXPECT_FALSE(report.lostStarts());
    report.olderMeasurements = false;
    report.firstMeasured.reset();
    EXPECT_FALSE(report.nearStarts());
}

TEST(NextStepRecords, TitlesAndLegendsFollowTheKindAndFields) {
    TrackedApp app;
    NextStep near("near", NextStep::Kind::nearTop10, app, "photo", {"us"});
    EXPECT_EQ(near.legend(), "Near the Top 10");
    // Without a placement there is no edit to suggest, so the title sends the user to the rankings
    // instead. Setting a placement is enough to change it, since the title is worked out on each
    // call.
    EXPECT_EQ(near.title(), "See who passed you on “photo”");
    near.placement = NextStep::Placement::put({"photo"}, ListingSlot::subtitle);
    EXPECT_EQ(near.title(), "Put “photo” in your subtitle");
    near.placement = NextStep::Placement::move(ListingSlot::subtitle);
    EXPECT_EQ(near.title(), "Move “photo” from your keyword field to your subtitle");

    NextStep corrected("corrected", NextStep::Kind::storeCorrects, app, "colage", {"us"});
    // With no correction reading, the title falls back to the bare word.
    EXPECT_EQ(corrected.title(), "colage");
    corrected.correction = CorrectionReading{"colage", "collage", day("2025-03-01"), std::nullopt};
    EXPECT_EQ(corrected.title(), "Track “collage”, the word the store searches");
    // An empty draft is enough: the title looks at whether there are drafts, not at what they
    // contain. With one it speaks of rewriting the listing, without one of tracking the corrected
    // word.
    corrected.drafts.push_back(ListingDraft{});
    EXPECT_EQ(corrected.title(), "Write “collage” instead of “colage”");
    EXPECT_EQ(corrected.legend(), "Corrected by the Store");

    NextStep verdict("verdict|7", NextStep::Kind::verdict, app, std::nullopt, {});
    // A verdict step without its reading has no field to name, so the title is empty while the
    // legend still follows from the kind.
    EXPECT_EQ(verdict.title(), "");
    EXPECT_EQ(verdict.legend(), "Verdict: No Effect");
}

}  // namespace
}  // namespace quorvel
