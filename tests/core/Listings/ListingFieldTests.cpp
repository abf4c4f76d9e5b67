/*
 * Checks one hand-written table against what the listing fields offer: their order in
 * allListingFields, the text each is stored as, the way back from that text, and the split between
 * metrics and the rest.
 */
#include "QuorvelCore/Listings/ListingField+Metric.h"

#include <gtest/gtest.h>

#include <string_view>

using namespace quorvel;

// The twelve fields in their walking order, each with its stored text and whether the store computes it.
TEST(ListingField, EveryFieldInOrderWithItsTextAndWhetherItIsAFigure) {
    const struct {
        ListingField field;
        std::string_view stored;
        bool metric;
    } table[] = {
        {ListingField::name, "name", false},
        {ListingField::subtitle, "subtitle", false},
        {ListingField::keywords, "keywords", false},
        {ListingField::version, "version", false},
        {ListingField::promotionalText, "promotionalText", false},
        {ListingField::descriptionHash, "descriptionHash", false},
        {ListingField::screenshotsHash, "screenshotsHash", false},
        {ListingField::shortDescription, "shortDescription", false},
        {ListingField::rating, "rating", true},
        {ListingField::ratingCount, "ratingCount", true},
        {ListingField::installs, "installs", true},
        {ListingField::icon, "icon", false},
    };
    // An assert rather than an expect: the loop indexes allListingFields by table position, so a
    // shorter list would be read past its end.
    ASSERT_EQ(std::size(table), allListingFields.size());
    for (size_t i = 0; i < std::size(table); ++i) {
        const auto& row = table[i];
        SCOPED_TRACE(std::string(row.stored));
        EXPECT_EQ(allListingFields[i], row.field);
        EXPECT_EQ(storedValue(row.field), row.stored);
        // With the line before, this proves the round trip: rating is stored as "rating" and
        // "rating" parses back to rating.
        EXPECT_EQ(parseListingField(row.stored), row.field);
        EXPECT_EQ(isMetric(row.field), row.metric);
    }
}
