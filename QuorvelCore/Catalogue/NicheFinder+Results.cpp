/*
 * Loads a stored run together with its phrases. The lookups differ only in how they pick the run;
 * one helper then reads the phrases by the run's id, and a run that is not found gives no result.
 */
#include "QuorvelCore/Catalogue/NicheFinder.h"

#include "QuorvelCore/Database/NicheStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"

namespace quorvel {

namespace {

std::optional<NicheFinder::Result> withPhrases(const QuorvelDatabase& db,
                                               std::optional<NicheFinder::Run> run) {
    if (!run)
        return std::nullopt;
    // Read before the run is moved into the result.
    std::vector<NicheFinder::Phrase> phrases = NicheStore::nichePhrases(db, run->id);
    return NicheFinder::Result{std::move(*run), std::move(phrases)};
}

}  // namespace

std::optional<NicheFinder::Result> NicheFinder::latest(const QuorvelDatabase& db) {
    // One row is enough here, whatever niche it belongs to.
    std::vector<Run> runs = NicheStore::nicheRuns(db, 1);
    if (runs.empty())
        return std::nullopt;
    return withPhrases(db, std::move(runs.front()));
}

std::optional<NicheFinder::Result> NicheFinder::latest(const QuorvelDatabase& db, const Niche& niche) {
    return withPhrases(db, NicheStore::lastNicheRun(db, niche));
}

std::optional<NicheFinder::Result> NicheFinder::result(const QuorvelDatabase& db, int64_t runID) {
    return withPhrases(db, NicheStore::nicheRun(db, runID));
}

}  // namespace quorvel
