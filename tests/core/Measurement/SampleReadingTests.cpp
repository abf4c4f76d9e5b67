/*
 * Checks how a day's readings of one app and phrase are combined into one status, and how a single
 * reading is written to and read from JSON. The combining tests run a table through
 * SampleAggregator::combine and then try the stores' own caps and ranks near the integer limit.
 * The JSON tests fix the exact text of each form, what decoding tolerates and which error each bad
 * input gives. The tests share no changing state, so their order does not matter.
 */
#include "QuorvelCore/Measurement/SampleReading.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Measurement/SampleAggregator.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "support/Values.h"

namespace SampleReadingTests {

using namespace quorvel;

using R = SampleReading;
using S = ObservationStatus;

// Gives failure messages a readable status. An empty optional prints as "nothing", which keeps "no
// status at all" apart from a status such as not ranked.
std::string describe(const std::optional<ObservationStatus>& status) {
    return status ? writeJSON(JSON(*status)) : "nothing";
}

struct CombineCase {
    const char* name;
    // Order matters: among equally frequent corrected terms the one read last wins. In A, B, B, A,
    // 1 both terms occur twice and A wins because it closes the sequence of corrections.
    std::vector<SampleReading> readings;
    // An absent reading takes part in the median as cap + 1. With a cap of 15 the readings 3,
    // absent, 5 sort to 3, 5, 16, so the median is 5 and the worst place 16.
    int64_t cap;
    // Empty for no readings. A measured status holds the median, the best and the worst place, in
    // that order.
    std::optional<ObservationStatus> expected;
};

// More than half of the readings must be corrected for a corrected status; exactly half is not
// enough, and the corrections are then dropped. The rest needs more than half of its readings
// ranked, else the result is not ranked: 1 of 2 fails, 3 of 4 passes. Even medians round up, so 3
// and 4 give 4. A corrected rank is the median over every correction, whatever its term: A at 2
// and B at 5 give 3.5, hence 4. A correction without a rank counts as cap + 1 there, and half of
// them without one leave no rank.
const CombineCase combineCases[] = {
    {"no readings", {}, 250, std::nullopt},
    {"odd count takes the middle", {R::ranked(3), R::ranked(5), R::ranked(4)}, 250, S::measured(4, 3, 5)},
    {"even count rounds the average up", {R::ranked(3), R::ranked(4)}, 250, S::measured(4, 3, 4)},
    {"even count with a whole average", {R::ranked(2), R::ranked(4)}, 250, S::measured(3, 2, 4)},
    {"a single ranked reading", {R::ranked(1)}, 30, S::measured(1, 1, 1)},
    {"a missing sample counts as cap + 1 and is the worst",
     {R::ranked(10), R::absent(), R::ranked(12)},
     250,
     S::measured(12, 10, 251)},
    {"the Mac cap", {R::ranked(3), R::absent(), R::ranked(5)}, 15, S::measured(5, 3, 16)},
    {"cap + 1 takes part in an even median",
     {R::ranked(2), R::ranked(4), R::ranked(6), R::absent()},
     250,
     S::measured(5, 2, 251)},
    {"one present of three is no majority",
     {R::ranked(10), R::absent(), R::absent()},
     250,
     S::notRanked(250)},
    {"one present of two is no majority", {R::ranked(7), R::absent()}, 30, S::notRanked(30)},
    {"only absent readings", {R::absent(), R::absent(), R::absent()}, 15, S::notRanked(15)},
    {"the latest of equally frequent terms wins",
     {R::corrected("A", 2), R::corrected("B", 5), R::ranked(9)},
     250,
     S::corrected("B", 4)},
    {"corrected without any rank",
     {R::corrected("A"), R::corrected("A"), R::ranked(1)},
     250,
     S::corrected("A")},
    {"half corrected stays measured over the rest",
     {R::corrected("A", 2), R::ranked(9)},
     250,
     S::measured(9, 9, 9)},
    {"the most frequent term wins; the rank is over every correction",
     {R::corrected("A", 3), R::corrected("B", 8), R::corrected("A", 4)},
     250,
     S::corrected("A", 4)},
    {"a tie of two readings each goes to the latest",
     {R::corrected("A", 1), R::corrected("B", 1), R::corrected("B", 1), R::corrected("A", 1), R::ranked(1)},
     250,
     S::corrected("A", 1)},
    {"terms compare exactly; the rank still takes every correction",
     {R::corrected("photo", 1), R::corrected("Photo", 2), R::corrected("Photo", 3)},
     250,
     S::corrected("Photo", 2)},
    {"a correction without rank counts as cap + 1",
     {R::corrected("A", 3), R::corrected("A"), R::corrected("A", 5)},
     30,
     S::corrected("A", 5)},
    {"corrections mostly without rank give no rank",
     {R::corrected("A", 3), R::corrected("A")},
     250,
     S::corrected("A")},
    {"absent readings do not count for the corrected rank",
     {R::corrected("A", 3), R::corrected("A", 4), R::absent()},
     250,
     S::corrected("A", 4)},
    // Corrections neither rank nor miss: they only decide the branch.
    {"corrections leave the positions of the measured branch",
     {R::corrected("A", 1), R::ranked(3), R::ranked(4), R::absent()},
     250,
     S::measured(4, 3, 251)},
    {"half corrected with the rest mostly absent",
     {R::corrected("A", 1), R::corrected("A", 1), R::ranked(5), R::absent()},
     250,
     S::notRanked(250)},
};

TEST(SampleAggregator, CombinesReadingsIntoTheDaysStatus) {
    for (const auto& c : combineCases) {
        const auto combined = SampleAggregator::combine(c.readings, c.cap);
        EXPECT_EQ(combined, c.expected) << c.name << ": got " << describe(combined);
    }
}

// The readings 2, absent, 3 have the median 3 under either store. Just the worst place moves with
// the cap: 30 + 1 = 31 for Google Play and 250 + 1 = 251 for the App Store.
TEST(SampleAggregator, UsesTheStoresCapForMissingSamples) {
    const std::vector<SampleReading> readings = {R::ranked(2), R::absent(), R::ranked(3)};
    EXPECT_EQ(SampleAggregator::combine(readings, searchCap(Store::googlePlay)), S::measured(3, 2, 31));
    EXPECT_EQ(SampleAggregator::combine(readings, searchCap(Store::appStore)), S::measured(3, 2, 251));
}

// The usual (a + b + 1) / 2 would overflow a signed 64-bit integer here, which is undefined
// behaviour in C++. The average of top and top - 1 is top - 0.5 and rounds up to top.
TEST(SampleAggregator, RanksNearTheIntegerLimitDoNotOverflow) {
    constexpr int64_t top = std::numeric_limits<int64_t>::max();
    EXPECT_EQ(SampleAggregator::combine({R::ranked(top), R::ranked(top - 1)}, 250),
              S::measured(top, top - 1, top));
    // Two equal ranks have to average to themselves; a rounding step that added one regardless
    // would pass the limit.
    EXPECT_EQ(SampleAggregator::combine({R::ranked(top), R::ranked(top)}, 250), S::measured(top, top, top));
}

TEST(SampleReading, EqualityTakesTheCaseAndEveryValue) {
    EXPECT_EQ(R::ranked(3), R::ranked(3));
    EXPECT_NE(R::ranked(3), R::ranked(4));
    EXPECT_EQ(R::corrected("a", 1), R::corrected("a", 1));
    EXPECT_NE(R::corrected("a", 1), R::corrected("a"));
    EXPECT_NE(R::corrected("a", 1), R::corrected("b", 1));
    EXPECT_EQ(R::absent(), R::absent());
    // Absent is a case of its own and not a rank of zero, so the two must stay distinguishable.
    EXPECT_NE(R::absent(), R::ranked(0));
}

// The text is compared whole, so key order counts: "to" comes before "rank", which a writer that
// sorts its keys would reverse. A correction without a rank leaves the key out instead of writing
// null.
TEST(SampleReading, JSONFormsAndRoundTrips) {
    const std::pair<SampleReading, const char*> forms[] = {
        {R::ranked(3), R"({"ranked":{"_0":3}})"},
        {R::corrected("photo editor", 4), R"({"corrected":{"to":"photo editor","rank":4}})"},
        {R::corrected("fotos"), R"({"corrected":{"to":"fotos"}})"},
        {R::absent(), R"({"absent":{}})"},
    };
    for (const auto& [reading, text] : forms) {
        EXPECT_EQ(writeJSON(JSON(reading)), text);
        EXPECT_EQ(parseJSON(text).get<SampleReading>(), reading) << text;
    }
}

// Unknown keys are skipped both beside the case key and inside its value. The outer "rank" is such
// a key, so it does not turn the absent reading into anything else.
TEST(SampleReading, DecodingIgnoresOtherKeysAndReadsNullRankAsAbsent) {
    EXPECT_EQ(parseJSON(R"({"note":1,"absent":{},"rank":2})").get<SampleReading>(), R::absent());
    EXPECT_EQ(parseJSON(R"({"corrected":{"to":"x","rank":null}})").get<SampleReading>(), R::corrected("x"));
    EXPECT_EQ(parseJSON(R"({"ranked":{"_0":7,"extra":true}})").get<SampleReading>(), R::ranked(7));
}

// Exactly one known case key must be present. An empty object and an unknown "measured" count as
// zero, ranked beside absent counts as two, and these share one message. Once the case is settled,
// a missing field is keyNotFound and a value of the wrong type is typeMismatch.
TEST(SampleReading, DecodingFailures) {
    struct Case {
        const char* text;
        DecodingError::Kind kind;
        const char* description;  // checked when not null
    };
    const Case cases[] = {
        {R"({})", DecodingError::Kind::typeMismatch, "Invalid number of keys found, expected one."},
        {R"({"measured":{"rank":1}})", DecodingError::Kind::typeMismatch,
         "Invalid number of keys found, expected one."},
        {R"({"ranked":{"_0":1},"absent":{}})", DecodingError::Kind::typeMismatch,
         "Invalid number of keys found, expected one."},
        {R"({"ranked":{}})", DecodingError::Kind::keyNotFound, nullptr},
        {R"({"ranked":{"_0":"3"}})", DecodingError::Kind::typeMismatch, nullptr},
        {R"({"corrected":{"rank":3}})", DecodingError::Kind::keyNotFound, nullptr},
        {R"({"absent":[]})", DecodingError::Kind::typeMismatch, nullptr},
        {R"(["ranked"])", DecodingError::Kind::typeMismatch, nullptr},
    };
    for (const auto& c : cases) {
        const auto error = testvalues::thrown<DecodingError>([&] { parseJSON(c.text).get<SampleReading>(); });
        // Has to be an ASSERT: the next lines dereference the error, which is empty when decoding
        // succeeds.
        ASSERT_TRUE(error) << c.text;
        EXPECT_EQ(error->kind(), c.kind) << c.text;
        if (c.description) {
            EXPECT_EQ(std::string(error->what()), c.description) << c.text;
        }
    }
}

}  // namespace SampleReadingTests
