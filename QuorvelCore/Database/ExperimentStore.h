#pragma once
// The experiments opened on changes of a listing (table experiment). The connection form runs inside
// an access the caller already holds. Every operation throws the database's errors unchanged.
#include <cstdint>
#include <optional>
#include <vector>

#include "QuorvelCore/Records/Listings/Experiment.h"

namespace quorvel {

class QuorvelDatabase;
class SQLiteConnection;

namespace ExperimentStore {

// Inserts the experiment (its id is ignored) and answers it with the new id.
Experiment save(const QuorvelDatabase& db, const Experiment& experiment);
Experiment save(SQLiteConnection& connection, const Experiment& experiment);
// The experiments of one app, or of all when none is given, by opening day then id.
std::vector<Experiment> experiments(const QuorvelDatabase& db, std::optional<int64_t> appID);

}  // namespace ExperimentStore

}  // namespace quorvel
