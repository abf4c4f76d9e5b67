// Why a run failed, in words: the texts stand above the run records, so this is written here.
#include "QuorvelCore/Records/Measurement/RunRecords.h"

#include "QuorvelCore/Strings/Health.h"

namespace quorvel {

std::optional<std::string> RunRecord::failure(Instant now) const {
    if (report)
        return report->error;
    if (now >= *stoppedFrom())
        return Strings::Health::stoppedBeforeTheEnd();
    return std::nullopt;
}

}  // namespace quorvel
