#pragma once
// One listing experiment of an app with the average rank of each of its phrases before the change
// and after it settled.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Listings/ListingField.h"

namespace quorvel {

struct ExperimentProgress {
    struct PhraseProgress {
        int64_t phraseID = 0;
        std::string phrase{};
        std::optional<double> before{};
        std::optional<double> after{};  // absent until the after-window starts

        bool operator==(const PhraseProgress&) const = default;
    };

    int64_t experimentID = 0;
    ListingField field = ListingField::name;
    std::optional<std::string> before{};
    std::optional<std::string> after{};
    std::string country{};
    Day openedOn{};
    Day verdictOn{};
    std::vector<PhraseProgress> phrases{};

    // Over the phrases with both averages; before minus after, so a gain is positive.
    int64_t up() const;
    int64_t down() const;
    int64_t same() const;

    bool operator==(const ExperimentProgress&) const = default;
};

}  // namespace quorvel
