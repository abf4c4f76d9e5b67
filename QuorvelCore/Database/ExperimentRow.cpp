/*
 * Turns a row of the experiment table into an Experiment, parsing both days before anything is
 * filled in.
 */
#include "QuorvelCore/Database/RecordRows.h"

#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Database/StorageError.h"

namespace quorvel {

Experiment RecordRows::experiment(const SQLiteRow& row) {
    auto openedOn = Day::parse(RowDecoding::required<std::string>(row, "opened_on"));
    auto verdictOn = Day::parse(RowDecoding::required<std::string>(row, "verdict_on"));
    // One unreadable day refuses the whole row, as both optionals are dereferenced below.
    if (!openedOn || !verdictOn)
        throw StorageError::corrupt("experiment");
    Experiment experiment;
    // Only the id is read as optional.
    experiment.id = RowDecoding::optional<int64_t>(row, "id");
    experiment.changeID = RowDecoding::required<int64_t>(row, "change_id");
    experiment.appID = RowDecoding::required<int64_t>(row, "app_id");
    experiment.country = RowDecoding::required<std::string>(row, "country");
    experiment.openedOn = *openedOn;
    experiment.verdictOn = *verdictOn;
    return experiment;
}

}  // namespace quorvel
