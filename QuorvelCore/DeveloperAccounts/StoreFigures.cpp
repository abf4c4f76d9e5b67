/*
 * Reduces three facts about an app's store import to one state for display, and tells whether that
 * state counts as connected. The checks in storeFiguresOf run by precedence, and the first that
 * applies decides.
 */
#include "QuorvelCore/DeveloperAccounts/StoreFigures.h"

namespace quorvel {

StoreFigures storeFiguresOf(bool downloadsPresent, bool accountSaved,
                            std::optional<HistoryStatusKind> status) {
    // Downloads outrank the rest: with figures present, even a failed status or a missing account
    // gives known.
    if (downloadsPresent)
        return StoreFigures::known;
    if (!accountSaved)
        return StoreFigures::notConnected;
    if (!status)
        return StoreFigures::waiting;
    switch (*status) {
        case HistoryStatusKind::failed:
            return StoreFigures::failed;
        case HistoryStatusKind::notConnected:
            return StoreFigures::notConnected;
        case HistoryStatusKind::roleMissing:
            return StoreFigures::roleMissing;
        case HistoryStatusKind::permissionMissing:
            return StoreFigures::permissionMissing;
        case HistoryStatusKind::ready:
        case HistoryStatusKind::preparing:
        case HistoryStatusKind::reading:
        case HistoryStatusKind::noCaptures:
            return StoreFigures::waiting;
    }
    return StoreFigures::waiting;
}

bool connected(StoreFigures figures) {
    switch (figures) {
        case StoreFigures::known:
        // storeFiguresOf reaches waiting and failed only past the account check, so both count as
        // connected.
        case StoreFigures::waiting:
        case StoreFigures::failed:
            return true;
        case StoreFigures::notConnected:
        case StoreFigures::permissionMissing:
        case StoreFigures::roleMissing:
            return false;
    }
    return false;
}

}  // namespace quorvel
