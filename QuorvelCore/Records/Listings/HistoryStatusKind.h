#pragma once
// The cases of HistoryStatus (QuorvelCore/Records/Listings/HistoryStatus.h, the state of a store-data import
// for an app and source), without their payloads; HistoryStatus::kind() answers its case as this enumeration.
// StoreFigures reads only the case, so it needs nothing of the record's texts or stored JSON.
namespace quorvel {

enum class HistoryStatusKind {
    ready,   // carries an optional last day
    failed,  // carries a failure code
    notConnected,
    preparing,
    roleMissing,
    permissionMissing,
    reading,
    noCaptures,
};

}  // namespace quorvel
