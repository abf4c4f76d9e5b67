// The chips of a fact word on the proposer screens: the data of its reading first, its French texts
// (written for the AI) only on a French interface.
#include "QuorvelCore/Records/Listings/FactWord.h"

#include "QuorvelCore/Records/Search/Competition.h"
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
    const Competition competition{median, 0, Competition::levelOf(median)};
    return competition.label() + " (" + competition.detail() + ")";
}

}  // namespace quorvel
