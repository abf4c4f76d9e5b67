/*
 * Pins two things in one table: the order in which allListingFields walks the fields, and the
 * answer isMetric gives for each of them. Adding, moving or reclassifying a field fails here until
 * the table is changed to match.
 */
#include "QuorvelCore/Records/Listings/ListingField+Metric.h"

#include <gtest/gtest.h>

using namespace quorvel;

// Every field in its walking order, and whether the store computes it rather than the developer writing it.
TEST(ListingField, OnlyRatingRatingCountAndInstallsAreFigures) {
    const struct {
        ListingField field;
        bool metric;
    } table[] = {
        {ListingField::name, false},
        {ListingField::subtitle, false},
        {ListingField::keywords, false},
        {ListingField::version, false},
        {ListingField::promotionalText, false},
        {ListingField::descriptionHash, false},
        {ListingField::screenshotsHash, false},
        {ListingField::shortDescription, false},
        {ListingField::rating, true},
        {ListingField::ratingCount, true},
        {ListingField::installs, true},
        {ListingField::icon, false},
    };
    // A fatal check, because the loop indexes allListingFields by the table's length and would
    // read past the end of a shorter list.
    ASSERT_EQ(std::size(table), allListingFields.size());
    for (size_t i = 0; i < std::size(table); ++i) {
        EXPECT_EQ(allListingFields[i], table[i].field) << i;
        EXPECT_EQ(isMetric(table[i].field), table[i].metric) << storedValue(table[i].field);
    }
}
