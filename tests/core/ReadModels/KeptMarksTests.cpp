// The competitors' marks packed into 16 bytes come back as they were added, those the packing cannot
// hold kept whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <tuple>
#include <vector>

#include "QuorvelCore/ReadModels/KeptMarks.h"

namespace quorvel {
namespace KeptMarksTests {

using Kind = TodayReadStore::FinalMark::Kind;
using Mark = std::tuple<Day, int64_t, Kind, int64_t>;

// Sorted by day, phrase, kind and rank, so that the comparison does not depend on the order in
// which forEach visits packed and whole marks.
std::vector<Mark> marksOf(const ReadModels::KeptMarks& kept) {
    std::vector<Mark> marks;
    kept.forEach([&](const TodayReadStore::FinalMark& mark) {
        marks.emplace_back(mark.day, mark.phraseID, mark.kind, mark.rank);
    });
    std::sort(marks.begin(), marks.end());
    return marks;
}

// Each mark is tried alone, to see which way it is kept, then all are added to one object, to see
// that packed and whole marks do not disturb each other.
TEST(KeptMarks, EveryMarkComesBackAsAdded) {
    // Days past what a 16-bit place holds, so that the last ones have no packed place.
    std::vector<Day> days = Day{1900, 1, 1}.through(Day{2080, 1, 1});
    // Fatal on failure, because the indexing below needs at least maxDays + 2 days.
    ASSERT_GT(days.size(), ReadModels::KeptMarks::maxDays + 2);
    // Exactly two days are left without a packed place: the ones at index maxDays and maxDays + 1.
    days.resize(ReadModels::KeptMarks::maxDays + 2);
    const Day first = days.front(), last = days.back(), lastPacked = days[ReadModels::KeptMarks::maxDays - 1],
              firstWhole = days[ReadModels::KeptMarks::maxDays];
    // Held in 64 bits so that adding or subtracting one below steps past the 32-bit range instead
    // of overflowing.
    constexpr int64_t int32Max = std::numeric_limits<int32_t>::max();
    constexpr int64_t int32Min = std::numeric_limits<int32_t>::min();
    struct Case {
        const char* what;
        TodayReadStore::FinalMark mark;
        bool packed;
    };
    // A mark is kept whole when its rank does not fit 32 bits, when its day lies past the packed
    // places or when its day is not in the list. The phrase id does not matter: even the largest
    // one is packed.
    const std::vector<Case> cases = {
        {"a measured rank", {first, 1, Kind::measured, 4}, true},
        {"a mark of another kind", {first, 2, Kind::notRanked, 0}, true},
        {"the largest rank of 32 bits", {first, 3, Kind::measured, int32Max}, true},
        {"the smallest rank of 32 bits", {first, 4, Kind::measured, int32Min}, true},
        {"a rank past 32 bits", {first, 5, Kind::measured, int32Max + 1}, false},
        {"a rank below 32 bits", {first, 6, Kind::measured, int32Min - 1}, false},
        {"the largest rank", {first, 7, Kind::measured, std::numeric_limits<int64_t>::max()}, false},
        {"the smallest rank", {first, 8, Kind::measured, std::numeric_limits<int64_t>::min()}, false},
        {"the last day a place holds", {lastPacked, 9, Kind::measured, 5}, true},
        {"the first day past it", {firstWhole, 10, Kind::measured, 5}, false},
        {"the last day", {last, 11, Kind::suspect, 0}, false},
        {"a day not among the days", {Day{1899, 12, 31}, 12, Kind::measured, 5}, false},
        {"the largest phrase id", {first, std::numeric_limits<int64_t>::max(), Kind::corrected, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each case, so that wholeCount can only be 0 or 1 and speaks for this
        // mark alone.
        ReadModels::KeptMarks kept(days);
        kept.add(c.mark);
        EXPECT_EQ(marksOf(kept),
                  (std::vector<Mark>{{c.mark.day, c.mark.phraseID, c.mark.kind, c.mark.rank}}));
        EXPECT_EQ(kept.wholeCount(), c.packed ? 0u : 1u);
    }

    // All of them together.
    ReadModels::KeptMarks kept(days);
    std::vector<Mark> added;
    for (const Case& c : cases) {
        kept.add(c.mark);
        added.emplace_back(c.mark.day, c.mark.phraseID, c.mark.kind, c.mark.rank);
    }
    // The same order as marksOf gives; the cases are not listed by day.
    std::sort(added.begin(), added.end());
    EXPECT_EQ(marksOf(kept), added);
}

}  // namespace KeptMarksTests
}  // namespace quorvel
