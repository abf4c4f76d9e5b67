#include "QuorvelCore/ReadModels/Bands.h"

namespace quorvel {

Bands::Bands(const std::vector<std::optional<ObservationStatus>>& statuses) {
    for (const std::optional<ObservationStatus>& status : statuses) {
        if (!status) {
            ++noMeasure;
        } else if (const auto* measured = status->get<ObservationStatus::Measured>()) {
            if (measured->rank <= 10)
                ++top10;
            else if (measured->rank <= 50)
                ++top50;
            else
                ++beyond;
        } else if (status->get<ObservationStatus::NotRanked>()) {
            ++absent;
        } else if (status->get<ObservationStatus::Corrected>()) {
            ++corrected;
        } else {
            ++noMeasure;
        }
    }
}

}  // namespace quorvel
