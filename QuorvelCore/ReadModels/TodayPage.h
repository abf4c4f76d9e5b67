#pragma once
// The reads of the overview page for one load: the today model and the overview over the reads they
// share, and on the today page itself the category charts card and the trends. `read` runs the reads
// that do not wait for each other side by side (on the file's reader connections); `readInOrder` runs
// them one after another. Both give the same page and, when reads fail, the same error: the one the
// reads in order meet first. A card that cannot be read is left out; a cancellation is passed on.
#include <memory>
#include <optional>

#include "QuorvelCore/AppStore/ChartCard.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/ReadModels/OverviewModel.h"
#include "QuorvelCore/ReadModels/RatingChart.h"
#include "QuorvelCore/ReadModels/TodayModel.h"

namespace quorvel {

class QuorvelDatabase;

namespace ReadModels {

struct TodayPage {
    TodayModel today;
    OverviewModel overview;
    std::optional<CategoryChartsCard> card{};  // only read with the whole page
    std::optional<OverviewTrends> trends{};    // only read with the whole page
    // The first instant after `now` at which a read of the same file reads otherwise by the clock
    // alone (the seal turns); none when the clock moves nothing of it.
    std::optional<Instant> turns{};

    // `wholePage` false reads the today model and the overview alone (the keyword table).
    // Throws StorageError::corrupt("app without id") before any read for an app without id.
    static TodayPage read(const std::shared_ptr<QuorvelDatabase>& db, const TrackedApp& app, Day day,
                          const Calendar& calendar, Instant now, bool wholePage);
    static TodayPage readInOrder(const std::shared_ptr<QuorvelDatabase>& db, const TrackedApp& app, Day day,
                                 const Calendar& calendar, Instant now, bool wholePage);

    bool operator==(const TodayPage&) const = default;
};

}  // namespace ReadModels

}  // namespace quorvel
