#pragma once
// The cases of HistoryStatus (the state of a store-data import for an app and source),
// without their payloads. StoreFigures reads only the case; the full HistoryStatus record, with its
// texts and stored JSON, belongs to the store-history code and answers its case as this enumeration.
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
