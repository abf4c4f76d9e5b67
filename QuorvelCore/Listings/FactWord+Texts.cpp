// The chips of a fact word on the proposer screens: the data of its reading first, its French texts
// (written for the AI) only on a French interface.
#include "QuorvelCore/Listings/FactWord.h"

#include "QuorvelCore/Strings/Competition.h"
#include "QuorvelCore/Strings/Status.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel {

std::string FactWord::statusText() const {
    if (reading)
        return Strings::Status::explanation(reading->status, cap);
    if (Strings::french())
        return status;
    if (rank)
        return std::to_string(*rank) + Strings::ordinalSuffix(*rank);
    return "–";
}

std::optional<std::string> FactWord::competitionText() const {
    if (!reading)
        return Strings::french() ? competition : std::nullopt;
    if (!reading->medianReviews)
        return std::nullopt;
    const int64_t median = *reading->medianReviews;
    const std::string level = median < 100    ? Strings::Competition::low()
                              : median < 1000  ? Strings::Competition::medium()
                              : median < 10000 ? Strings::Competition::high()
                                               : Strings::Competition::veryHigh();
    const std::string count = median < 1000 ? std::to_string(median) : Strings::compactCount(median);
    return level + " (" + Strings::Competition::median(count) + ")";
}

}  // namespace quorvel
