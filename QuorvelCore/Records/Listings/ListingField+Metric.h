#pragma once
// Which listing fields are the store's published figures rather than text the developer writes.
#include "QuorvelCore/Records/Listings/ListingField.h"

namespace quorvel {

// True for the figures the store computes (rating, rating count, installs): they move on their own.
constexpr bool isMetric(ListingField field) {
    return field == ListingField::rating || field == ListingField::ratingCount ||
           field == ListingField::installs;
}

}  // namespace quorvel
