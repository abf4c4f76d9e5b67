#pragma once
// Niche finder storage: runs, their phrases and the ideas kept for them. Each write is one
// transaction; the run's phrase, searched and scored counts are always recounted from the phrase
// rows, so a step stored twice leaves them right. Every operation throws the database's errors
// unchanged.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Catalogue/NicheIdeas.h"
#include "QuorvelCore/Records/Catalogue/NichePhrase.h"
#include "QuorvelCore/Records/Catalogue/NicheRun.h"
#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

class QuorvelDatabase;
class SQLiteRow;

namespace NicheStore {

// A new run of the niche for the day, under way, with no chart count and counts 0.
NicheRun startNicheRun(const QuorvelDatabase& db, const Niche& niche, Day day, Instant at);
// Clears the run's end and end time; its phrases stay as they are.
void reopenNicheRun(const QuorvelDatabase& db, int64_t runID);
// The candidates as the run's phrases, numbered from 0 in order; a phrase already stored under an
// ordinal stays unchanged. Sets the run's chart count.
void saveNicheCandidates(const QuorvelDatabase& db, const std::vector<NicheCandidate>& candidates,
                         int64_t runID, int64_t apps);
// The search of one phrase; without facts the result columns and the top apps are cleared,
// whatever top apps are given.
void saveNicheSearch(const QuorvelDatabase& db, int64_t runID, int64_t ordinal,
                     const std::optional<std::string>& corrected, const std::vector<NicheTopApp>& top,
                     const std::optional<NicheFacts>& facts, Instant at);
void saveNichePopularity(const QuorvelDatabase& db, int64_t runID, int64_t ordinal,
                         std::optional<int64_t> popularity, std::optional<bool> estimated,
                         std::optional<int64_t> score);
void endNicheRun(const QuorvelDatabase& db, int64_t runID, NicheRun::End end, Instant at);
// Replaces the run's ideas; an empty list removes them.
void saveNicheIdeas(const QuorvelDatabase& db, const std::vector<NicheIdeas::Idea>& ideas, int64_t runID,
                    Instant at);
// The latest runs, newest first (day, start time, id), at most `limit`. Throws StorageError::corrupt
// ("niche_run <id>") for a run whose store or day does not read.
std::vector<NicheRun> nicheRuns(const QuorvelDatabase& db, int64_t limit);
std::optional<NicheRun> nicheRun(const QuorvelDatabase& db, int64_t id);
// The niche's latest run in any state.
std::optional<NicheRun> lastNicheRun(const QuorvelDatabase& db, const Niche& niche);
// The run's phrases best first: scored before unscored, higher score, then with popularity before
// without, higher popularity, then with difficulty before without, lower difficulty, then ordinal.
std::vector<NichePhrase> nichePhrases(const QuorvelDatabase& db, int64_t runID);
// The run's phrases in candidate order.
std::vector<NichePhrase> nichePhrasesInOrder(const QuorvelDatabase& db, int64_t runID);
// Nothing when no idea is kept for the run.
std::optional<NicheIdeas::Kept> nicheIdeas(const QuorvelDatabase& db, int64_t runID);
// A niche_run row as a run; throws StorageError::corrupt("niche_run <id>") when its store or day
// does not read. An ending that is no case name reads as no end.
NicheRun nicheRun(const SQLiteRow& row);
// A niche_phrase row as a phrase; never fails on its contents (an unreadable top list is empty,
// a source other than "suggested" is names).
NichePhrase nichePhrase(const SQLiteRow& row);

}  // namespace NicheStore

}  // namespace quorvel
