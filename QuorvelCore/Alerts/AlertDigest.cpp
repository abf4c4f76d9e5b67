/*
 * Filters alerts down to the urgent kinds and folds them by kind, so that several alerts of one
 * kind make a single notice. groups does the sorting and wording; urgentNotes runs it and keeps
 * only the notes.
 */
#include "QuorvelCore/Alerts/AlertDigest.h"

#include <cstdint>
#include <string>

#include "QuorvelCore/Strings/Health.h"

namespace quorvel::AlertDigest {

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const std::set<AlertKind>& urgent() {
    static const std::set<AlertKind> kinds = {
        AlertKind::formatChanged, AlertKind::hostBlocked, AlertKind::daysMissing,
        AlertKind::canaryFailed,  AlertKind::appNotFound, AlertKind::measuringFailed,
    };
    return kinds;
}

std::vector<Group> groups(const std::vector<Alert>& alerts) {
    // One group per kind, in the order the kinds are first met; few kinds, so a linear search.
    std::vector<Group> folded;
    // kinds[i] is the kind of folded[i], so both must grow together. Alerts of hostBlocked,
    // canaryFailed and hostBlocked go to indexes 0, 1 and 0.
    std::vector<AlertKind> kinds;
    for (const Alert& alert : alerts) {
        if (!urgent().contains(alert.kind))
            continue;
        size_t index = 0;
        while (index < kinds.size() && kinds[index] != alert.kind)
            ++index;
        if (index == kinds.size()) {
            kinds.push_back(alert.kind);
            folded.push_back(Group{});
        }
        folded[index].alerts.push_back(alert);
    }
    // Needs a second pass because the count is final only now. A group is created just before its
    // first alert is added, so front() has an element; three alerts pass 2 to moreLikeIt.
    for (Group& group : folded) {
        std::string body = group.alerts.front().message;
        if (group.alerts.size() > 1)
            body += " " + Strings::Health::moreLikeIt(static_cast<int64_t>(group.alerts.size()) - 1);
        group.note = Note{std::string(Note::productTitle), std::move(body)};
    }
    return folded;
}

std::vector<Note> urgentNotes(const std::vector<Alert>& alerts) {
    std::vector<Note> notes;
    for (Group& group : groups(alerts))
        notes.push_back(std::move(group.note));
    return notes;
}

}  // namespace quorvel::AlertDigest
