/*
 * Sorts statuses into rank bands and supplies the labels to show beside them. The constructor adds
 * each status to exactly one counter, so the counters sum to the length of the list. shown() picks
 * the bands from the search depth alone, and count() links each shown kind back to its counter.
 */
#include "QuorvelCore/ReadModels/Bands.h"

#include <algorithm>

#include "QuorvelCore/Strings/Bands.h"

namespace quorvel {

Bands::Bands(const std::vector<std::optional<ObservationStatus>>& statuses) {
    for (const std::optional<ObservationStatus>& status : statuses) {
        if (!status) {
            ++noMeasure;
        } else if (const auto* measured = status->get<ObservationStatus::Measured>()) {
            // The limits are inclusive: rank 10 is top10, 11 and 50 are top50, 51 is beyond.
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

std::vector<Bands::Shown> Bands::shown(int64_t cap) {
    std::vector<Shown> bands;
    bands.push_back({Shown::Kind::top10, Strings::Bands::top10(), Strings::Bands::top10()});
    // A depth of 30 labels this band with 30, a depth of 200 with 50.
    const std::string top50 = Strings::Bands::top50(std::min<int64_t>(cap, 50));
    bands.push_back({Shown::Kind::top50, top50, top50});
    if (cap >= 51) {
        const std::string beyond = Strings::Bands::beyond(cap);
        bands.push_back({Shown::Kind::beyond, beyond, beyond});
    }
    // The 1 and 2 ask for the singular and plural wording; 2 stands for every count but one.
    bands.push_back({Shown::Kind::absent, Strings::Bands::absent(cap, 1), Strings::Bands::absent(cap, 2)});
    bands.push_back({Shown::Kind::corrected, Strings::Bands::corrected(1), Strings::Bands::corrected(2)});
    return bands;
}

int64_t Bands::count(Shown::Kind kind) const {
    switch (kind) {
        case Shown::Kind::top10:
            return top10;
        case Shown::Kind::top50:
            return top50;
        case Shown::Kind::beyond:
            return beyond;
        case Shown::Kind::absent:
            return absent;
        case Shown::Kind::corrected:
            return corrected;
    }
    return 0;
}

}  // namespace quorvel
