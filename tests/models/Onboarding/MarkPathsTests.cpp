// The dial mark's SVG paths: the number format, both cuts at the sizes the welcome page draws, and
// the sign at the grid's own size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/Onboarding/MarkPaths.h"
#include "support/JSONKeys.h"

using namespace quorvel;

namespace {

TEST(MarkPaths, NumberFormat) {
    // Values round to three decimals with halves going away from zero, then lose their trailing
    // zeros. 9.5625 is an exact half in binary and must give 9.563, where rounding halves to even
    // would give 9.562. -0.0001 rounds to zero and must not keep its minus sign.
    const std::pair<double, const char*> cases[] = {
        {56, "56"},          {0, "0"},          {-0.0001, "0"},
        {-3, "-3"},          {7.4375, "7.438"}, {9.5625, "9.563"},
        {-9.5625, "-9.563"}, {0.5, "0.5"},      {-17.1111, "-17.111"},
        {2.4999, "2.5"},     {13.00049, "13"},  {0.1 + 0.2, "0.3"},
        {88.1875, "88.188"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(MarkPaths::n(value), text) << value;
}

TEST(MarkPaths, TheSignAtSeventeen) {
    const MarkPaths::Mark sign = MarkPaths::draw(MarkCut::sign, 17, false);
    EXPECT_EQ(sign.side, 17);
    EXPECT_EQ(sign.center, 8.5);
    // The drawing scales by 17/32: the stroke is 4 × 17/32 = 2.125 and the ring's radius 12 ×
    // 17/32 = 6.375, so the ring starts at x = 8.5 + 6.375 = 14.875.
    EXPECT_EQ(sign.stroke, 2.125);
    EXPECT_TRUE(sign.ticks.empty());
    EXPECT_EQ(sign.ring, "M14.875 8.5A6.375 6.375 0 1 1 13.008 3.992");
    EXPECT_EQ(sign.needle, "M10.193 7.438L15.938 7.438L15.938 9.563L10.193 9.563Z");
    EXPECT_EQ(sign.pivot, "M6.375 8.5a2.125 2.125 0 1 0 4.25 0a2.125 2.125 0 1 0 -4.25 0Z");
    // The list is there even without ticks.
    const JSON json = sign;
    ASSERT_TRUE(json.contains("ticks"));
    EXPECT_EQ(json["ticks"], JSON::array());
}

TEST(MarkPaths, TheDialAtOneHundredTwelve) {
    const MarkPaths::Mark dial = MarkPaths::draw(MarkCut::dial, 112, true);
    EXPECT_EQ(dial.center, 56);
    EXPECT_EQ(dial.stroke, 9.625);
    EXPECT_EQ(dial.ring, "M94.5 56A38.5 38.5 0 1 1 83.224 28.776");
    EXPECT_EQ(dial.needle, "M61.951 50.4L89.688 56L61.951 61.6Z");
    // Two closed circles, one inside the other. Each length is rounded from its exact value, not
    // from the printed radius: 17.111 stands beside 8.556, whose double would be 17.112.
    EXPECT_EQ(dial.pivot,
              "M47.444 56a8.556 8.556 0 1 0 17.111 0a8.556 8.556 0 1 0 -17.111 0Z"
              "M52.792 56a3.208 3.208 0 1 0 6.417 0a3.208 3.208 0 1 0 -6.417 0Z");
    ASSERT_EQ(dial.ticks.size(), 21u);
    // The 21 ticks span the ring's 315 degrees, 315 / 20 = 15.75 apart. Index 0 lies due right of
    // the center, and index 20 up and to the right, at the angle where the ring ends.
    EXPECT_EQ(dial.ticks[0], (MarkPaths::Mark::Tick{"M81.45 56L88.188 56", true}));
    EXPECT_EQ(dial.ticks[1], (MarkPaths::Mark::Tick{"M84.385 64.005L86.979 64.737", false}));
    EXPECT_EQ(dial.ticks[10], (MarkPaths::Mark::Tick{"M32.487 65.739L26.263 68.318", true}));
    EXPECT_EQ(dial.ticks[20], (MarkPaths::Mark::Tick{"M73.996 38.004L78.76 33.24", true}));
    std::vector<size_t> longOnes;
    for (size_t i = 0; i < dial.ticks.size(); ++i)
        if (dial.ticks[i].long_)
            longOnes.push_back(i);
    EXPECT_EQ(longOnes, (std::vector<size_t>{0, 10, 20}));
}

TEST(MarkPaths, TheSignOnItsOwnGrid) {
    const MarkPaths::Mark sign = MarkPaths::draw(MarkCut::sign, 32, false);
    // At 32 the scale is 1, so these are grid units: the ring ends at x = 16 + 12 × cos 45° =
    // 24.485 and y = 16 - 8.485 = 7.515.
    EXPECT_EQ(sign.ring, "M28 16A12 12 0 1 1 24.485 7.515");
    EXPECT_EQ(sign.needle, "M19.187 14L30 14L30 18L19.187 18Z");
}

TEST(MarkPaths, NeedleBases) {
    EXPECT_DOUBLE_EQ(MarkGeometry{MarkCut::sign}.needle()[0].first, 19.186973485926735);
    EXPECT_EQ(MarkGeometry{MarkCut::sign}.needle().size(), 4u);
    const std::vector<std::pair<double, double>> dial = MarkGeometry{MarkCut::dial}.needle();
    ASSERT_EQ(dial.size(), 3u);
    // Geometry stays unrounded and in grid units: 17.7002 × 112/32 gives the 61.951 drawn at 112.
    EXPECT_DOUBLE_EQ(dial[0].first, 17.700210938256753);
    EXPECT_EQ(dial[1], (std::pair<double, double>{25.625, 16}));
}

TEST(MarkPaths, JSONKeysInFieldOrder) {
    const JSON json = MarkPaths::draw(MarkCut::dial, 112, true);
    EXPECT_EQ(quorvel::testing::keysOf(json),
              (std::vector<std::string>{"side", "center", "ring", "stroke", "ticks", "needle", "pivot"}));
    // The field long_ is written under the key "long", a name C++ reserves.
    EXPECT_EQ(json["ticks"][0], JSON::parse(R"({"d":"M81.45 56L88.188 56","long":true})"));
}

}  // namespace
