// The experiments opened on changes of a listing (table experiment).
#include "QuorvelCore/Database/ExperimentStore.h"

#include <string_view>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RecordRows.h"

namespace quorvel {

namespace {

// Leaves out the id column, so SQLite assigns the id.
constexpr std::string_view insertExperimentSQL =
    "INSERT INTO experiment (change_id, app_id, country, opened_on, verdict_on) VALUES (?, ?, ?, ?, ?)";

// Experiments opened on the same day are ordered by id, which keeps the order the same on each
// read.
constexpr std::string_view allExperimentsSQL = "SELECT * FROM experiment ORDER BY opened_on, id";
constexpr std::string_view appExperimentsSQL =
    "SELECT * FROM experiment WHERE app_id = ? ORDER BY opened_on, id";

}  // namespace

Experiment ExperimentStore::save(SQLiteConnection& connection, const Experiment& experiment) {
    connection.execute(insertExperimentSQL, experiment.changeID, experiment.appID, experiment.country,
                       experiment.openedOn.string(), experiment.verdictOn.string());
    Experiment saved = experiment;
    // This is the id of the last insert on this connection, so it must be read before another
    // insert runs there.
    saved.id = connection.lastInsertRowID();
    return saved;
}

Experiment ExperimentStore::save(const QuorvelDatabase& db, const Experiment& experiment) {
    // Opens the write and hands its connection to the other form, so both share one insert.
    return db.write([&](SQLiteConnection& connection) { return save(connection, experiment); });
}

std::vector<Experiment> ExperimentStore::experiments(const QuorvelDatabase& db,
                                                     std::optional<int64_t> appID) {
    return db.read([&](SQLiteConnection& connection) {
        // The app's id is bound by query, while the statement for all apps has no parameter and is
        // only prepared; the same loop then reads either.
        SQLiteStatement statement =
            appID ? connection.query(appExperimentsSQL, *appID) : connection.prepare(allExperimentsSQL);
        std::vector<Experiment> experiments;
        statement.forEach([&](const SQLiteRow& row) { experiments.push_back(RecordRows::experiment(row)); });
        return experiments;
    });
}

}  // namespace quorvel
