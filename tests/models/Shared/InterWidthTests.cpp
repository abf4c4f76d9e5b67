// The text widths' rules beyond the measured tables: scalars the tables do not hold, combining marks,
// and a text's width as its advances and kerning.
#include <gtest/gtest.h>

#include "QuorvelModels/Shared/InterWidth.h"

using namespace quorvel;

TEST(InterWidth, ScalarsOutsideTheTablesFollowTheirBlock) {
    struct Case {
        char32_t scalar;
        uint16_t advance;
    };
    for (const Case& c : std::vector<Case>{{0x0142, 620},
                                           {0x0301, 0},
                                           {0x0009, 1000},
                                           {0x0416, 1000},
                                           {0x1F600, 1000},
                                           {0x00AD, 0},
                                           {0x007F, 1000}})
        EXPECT_EQ(InterWidth::advance(c.scalar), c.advance) << std::hex << uint32_t(c.scalar);
    // Œ is measured, not the Latin extended default.
    EXPECT_NE(InterWidth::advance(0x0152), 620);
}

TEST(InterWidth, AWidthIsTheAdvancesAndTheKerningScaledToTheSize) {
    EXPECT_EQ(InterWidth::semibold("", 12), 0);
    const double hi =
        (InterWidth::advance(U'H') + InterWidth::advance(U'i') + InterWidth::semiboldFace.kern(U'H', U'i')) *
        12 / 1000.0;
    EXPECT_DOUBLE_EQ(InterWidth::semibold("Hi", 12), hi);
    // A combining accent adds nothing and does not break the pair around it.
    EXPECT_DOUBLE_EQ(InterWidth::semibold("e\u0301", 13), InterWidth::semibold("e", 13));
    EXPECT_NE(InterWidth::semiboldFace.kern(U'A', U'V'), 0);
    EXPECT_EQ(InterWidth::semiboldFace.kern(U'x', 0x1F600), 0);
}
