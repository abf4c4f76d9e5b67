#pragma once
// Which alert kinds are urgent, and the folding of urgent alerts into one notice per kind. Pure
// functions over values: no state, no storage.
#include <set>
#include <vector>

#include "QuorvelCore/Measurement/NotificationSink.h"
#include "QuorvelCore/Records/Alerts/Alert.h"

namespace quorvel::AlertDigest {

// formatChanged, hostBlocked, daysMissing, canaryFailed, appNotFound and measuringFailed. Every other
// kind waits for the daily summary.
const std::set<AlertKind>& urgent();

// One notice and the alerts it stands for, in the order given.
struct Group {
    Note note{};
    std::vector<Alert> alerts{};

    bool operator==(const Group&) const = default;
};

// One group per urgent kind, kinds in the order first met, non-urgent alerts ignored. Every note is
// titled "Keldra"; its body is the first alert's message, followed by a space and
// Strings::Health::moreLikeIt for the others when the kind has more than one.
std::vector<Group> groups(const std::vector<Alert>& alerts);
// The notes of groups(alerts), in the same order.
std::vector<Note> urgentNotes(const std::vector<Alert>& alerts);

}  // namespace quorvel::AlertDigest
