/*
 * Writes and reads the rows of niche_run, niche_phrase and niche_idea. A run is inserted first,
 * its phrases are then stored under ordinals, and the search and popularity steps update those
 * phrase rows by run id and ordinal, so they change nothing until the phrases exist. The writes
 * that touch phrases finish by recounting one of the run's totals. Reads go through nicheRun(row)
 * and nichePhrase(row), which turn a row into a record; a run with an unreadable store or day
 * throws and ends the whole read.
 */
#include "QuorvelCore/Database/NicheStore.h"

#include <string>

#include "QuorvelCore/Base/Decoded.h"
#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Records/Search/Competition.h"

namespace quorvel {

namespace {

// Takes the chart count, then the run id twice, once for the count and once for the row to update.
// Counting rows instead of adding the number of candidates keeps the total right when inserts are
// ignored: with ordinals 0 to 4 stored, saving the first three again still gives 5.
constexpr std::string_view recountPhrasesSQL =
    "UPDATE niche_run SET apps = ?, phrases = (SELECT COUNT(*) FROM niche_phrase WHERE run_id = ?) WHERE id "
    "= ?";
// A phrase counts from the moment searched_at is set, even when its search brought no facts,
// because saveNicheSearch sets the time in both cases.
constexpr std::string_view recountSearchedSQL =
    "UPDATE niche_run SET searched = (SELECT COUNT(*) FROM niche_phrase WHERE run_id = ? AND searched_at IS "
    "NOT "
    "NULL) WHERE id = ?";
// A score of 0 counts and a null one does not, so storing a phrase again without a score lowers
// the total.
constexpr std::string_view recountScoredSQL =
    "UPDATE niche_run SET scored = (SELECT COUNT(*) FROM niche_phrase WHERE run_id = ? AND score IS NOT "
    "NULL) "
    "WHERE id = ?";

// "x IS NULL" is 0 for a present value and 1 for a missing one, so each such key puts the missing
// values last; without it SQLite would sort null difficulties ahead of the low ones. Scores of 70,
// null and 85 come out as 85, 70, null. The ordinal settles the remaining ties, so the order is
// the same on each read.
constexpr std::string_view bestFirstSQL =
    "SELECT * FROM niche_phrase WHERE run_id = ?\n"
    "ORDER BY score IS NULL, score DESC, popularity IS NULL, popularity DESC, difficulty IS NULL, "
    "difficulty, "
    "ordinal";

// One row that does not decode throws out of the loop, so the caller gets no partial list.
std::vector<NicheRun> runRows(SQLiteStatement& statement) {
    std::vector<NicheRun> found;
    while (statement.step())
        found.push_back(NicheStore::nicheRun(statement.row()));
    return found;
}

std::vector<NichePhrase> phraseRows(SQLiteStatement& statement) {
    std::vector<NichePhrase> found;
    while (statement.step())
        found.push_back(NicheStore::nichePhrase(statement.row()));
    return found;
}

// A stored list that does not decode reads as an empty one.
template <typename T>
std::vector<T> decodedList(const std::optional<std::string>& text) {
    return decoded<std::vector<T>>(text, "A stored niche list").value_or(std::vector<T>{});
}

}  // namespace

// The insert names only the niche, the day and the start time; the counts and the ending are left
// to the table's defaults.
NicheRun NicheStore::startNicheRun(const QuorvelDatabase& db, const Niche& niche, Day day, Instant at) {
    // The id is read inside the write, on the connection that did the insert, since SQLite keeps
    // the last row id per connection.
    const int64_t id = db.write([&](SQLiteConnection& connection) {
        connection.execute(
            "INSERT INTO niche_run (store, country, genre, day, started_at) VALUES (?, ?, ?, ?, ?)",
            storedValue(niche.store), niche.country, niche.genre, day.string(), databaseStamp(at));
        return connection.lastInsertRowID();
    });
    // Built from the arguments and the new id without reading the row back; fields not set here
    // keep the defaults of NicheRun.
    NicheRun run;
    run.id = id;
    run.store = niche.store;
    run.country = niche.country;
    run.genre = niche.genre;
    run.day = day;
    run.startedAt = at;
    return run;
}

// Undoes endNicheRun by clearing both columns together; the counts need no change because no
// phrase row is touched. An id without a row updates nothing.
void NicheStore::reopenNicheRun(const QuorvelDatabase& db, int64_t runID) {
    db.write([&](SQLiteConnection& connection) {
        connection.execute("UPDATE niche_run SET ended_at = NULL, ending = NULL WHERE id = ?", runID);
    });
}

// The position in the list becomes the ordinal, by which later steps find the phrase. With
// ordinals 0 to 2 stored, a list of five adds only 3 and 4, so a list saved again has to keep its
// earlier order for positions and stored phrases to agree.
void NicheStore::saveNicheCandidates(const QuorvelDatabase& db, const std::vector<NicheCandidate>& candidates,
                                     int64_t runID, int64_t apps) {
    db.write([&](SQLiteConnection& connection) {
        SQLiteStatement insert = connection.prepare(
            "INSERT OR IGNORE INTO niche_phrase (run_id, ordinal, phrase, source, shared_by) VALUES (?, ?, "
            "?, ?, ?)");
        for (size_t i = 0; i < candidates.size(); ++i) {
            // SQLite refuses new bindings on a statement that has been stepped and not reset, so
            // the reset comes before bindAll on each pass.
            insert.reset();
            insert.bindAll(runID, static_cast<int64_t>(i), candidates[i].term,
                           storedValue(candidates[i].source), candidates[i].sharedBy);
            insert.run();
        }
        // Runs after the inserts so that it counts them, and also for an empty list, which still
        // stores the chart count.
        connection.execute(recountPhrasesSQL, apps, runID, runID);
    });
}

void NicheStore::saveNicheSearch(const QuorvelDatabase& db, int64_t runID, int64_t ordinal,
                                 const std::optional<std::string>& corrected,
                                 const std::vector<NicheTopApp>& top, const std::optional<NicheFacts>& facts,
                                 Instant at) {
    // Encoded before the transaction, so that a failure writes nothing.
    std::optional<std::string> topText;
    // Computed from the facts and stored beside them so that bestFirstSQL can sort by it;
    // nichePhrase does not read the column back.
    std::optional<int64_t> difficulty;
    // Without facts both texts stay null. With facts and no top apps the stored text is an empty
    // JSON array, which is not the same as null in the table although both read back as an empty
    // list.
    if (facts) {
        JSON list = JSON::array();
        for (const NicheTopApp& app : top)
            list.push_back(JSON(app));
        topText = writeJSON(list, JSONStyle::compact());
        difficulty = facts->difficulty();
    }
    db.write([&](SQLiteConnection& connection) {
        // Each result column is written every time, with null for a missing value, so a repeated
        // search leaves nothing of the earlier one behind. The results column also marks whether
        // facts exist at all: nichePhrase builds them only when it is not null. An ordinal without
        // a row changes nothing.
        connection.execute(
            "UPDATE niche_phrase SET searched_at = ?, corrected = ?, results = ?, reviews_known = ?, weak = "
            "?, "
            "median_ratings = ?,\n"
            "                        difficulty = ?, average_rating = ?, top = ?\n"
            "WHERE run_id = ? AND ordinal = ?",
            databaseStamp(at), corrected, facts ? std::optional<int64_t>(facts->results) : std::nullopt,
            facts ? std::optional<int64_t>(facts->known) : std::nullopt,
            facts ? std::optional<int64_t>(facts->weak) : std::nullopt,
            facts ? facts->medianRatings : std::nullopt, difficulty,
            facts ? facts->averageRating : std::nullopt, topText, runID, ordinal);
        // Has to follow the update, or the phrase just searched would be missing from the total.
        connection.execute(recountSearchedSQL, runID, runID);
    });
}

// The three values are overwritten together, so an absent argument clears what was stored before.
// The score is taken as given and not worked out from the popularity.
void NicheStore::saveNichePopularity(const QuorvelDatabase& db, int64_t runID, int64_t ordinal,
                                     std::optional<int64_t> popularity, std::optional<bool> estimated,
                                     std::optional<int64_t> score) {
    // SQLite has no boolean type: true is stored as 1, false as 0, and an unknown answer as null,
    // which nichePhrase reads back as no value.
    std::optional<int64_t> estimatedFlag;
    if (estimated)
        estimatedFlag = *estimated ? 1 : 0;
    db.write([&](SQLiteConnection& connection) {
        connection.execute(
            "UPDATE niche_phrase SET popularity = ?, popularity_estimated = ?, score = ? WHERE run_id = ? "
            "AND "
            "ordinal = ?",
            popularity, estimatedFlag, score, runID, ordinal);
        connection.execute(recountScoredSQL, runID, runID);
    });
}

// A second call overwrites the earlier time and ending; there is no check that the run is still
// open.
void NicheStore::endNicheRun(const QuorvelDatabase& db, int64_t runID, NicheRun::End end, Instant at) {
    db.write([&](SQLiteConnection& connection) {
        connection.execute("UPDATE niche_run SET ended_at = ?, ending = ? WHERE id = ?", databaseStamp(at),
                           storedValue(end), runID);
    });
}

void NicheStore::saveNicheIdeas(const QuorvelDatabase& db, const std::vector<NicheIdeas::Idea>& ideas,
                                int64_t runID, Instant at) {
    // The phrase lists are encoded before the write, so a failure there leaves the run's earlier
    // ideas in place.
    std::vector<std::string> phraseTexts;
    phraseTexts.reserve(ideas.size());
    for (const NicheIdeas::Idea& idea : ideas)
        phraseTexts.push_back(writeJSON(JSON(idea.phrases), JSONStyle::compact()));
    // All rows share one stamp, which lets nicheIdeas take the time from the first row alone.
    const std::string askedAt = databaseStamp(at);
    db.write([&](SQLiteConnection& connection) {
        // The old rows go first because the ordinals start from 0 again: replacing five ideas by
        // three would otherwise meet rows 0 to 2 and leave 3 and 4 behind.
        connection.execute("DELETE FROM niche_idea WHERE run_id = ?", runID);
        SQLiteStatement insert = connection.prepare(
            "INSERT INTO niche_idea (run_id, ordinal, title, phrases, why, asked_at) VALUES (?, ?, ?, ?, ?, "
            "?)");
        for (size_t i = 0; i < ideas.size(); ++i) {
            insert.reset();
            insert.bindAll(runID, static_cast<int64_t>(i), ideas[i].title, phraseTexts[i], ideas[i].why,
                           askedAt);
            insert.run();
        }
    });
}

// SQLite treats a negative limit as no limit, and 0 gives an empty list.
std::vector<NicheRun> NicheStore::nicheRuns(const QuorvelDatabase& db, int64_t limit) {
    return db.read([&](SQLiteConnection& connection) {
        SQLiteStatement statement = connection.query(
            "SELECT * FROM niche_run ORDER BY day DESC, started_at DESC, id DESC LIMIT ?", limit);
        return runRows(statement);
    });
}

// Nothing means that no row has this id; a row that is there but does not read throws instead.
std::optional<NicheRun> NicheStore::nicheRun(const QuorvelDatabase& db, int64_t id) {
    return db.read([&](SQLiteConnection& connection) -> std::optional<NicheRun> {
        SQLiteStatement statement = connection.query("SELECT * FROM niche_run WHERE id = ?", id);
        if (!statement.step())
            return std::nullopt;
        return nicheRun(statement.row());
    });
}

// Uses the same order as nicheRuns, so the day outweighs the start time: a run for a later day
// wins over one started afterwards for an earlier day.
std::optional<NicheRun> NicheStore::lastNicheRun(const QuorvelDatabase& db, const Niche& niche) {
    return db.read([&](SQLiteConnection& connection) -> std::optional<NicheRun> {
        SQLiteStatement statement = connection.query(
            "SELECT * FROM niche_run WHERE store = ? AND country = ? AND genre = ? ORDER BY day DESC, "
            "started_at "
            "DESC, id DESC LIMIT 1",
            storedValue(niche.store), niche.country, niche.genre);
        if (!statement.step())
            return std::nullopt;
        return nicheRun(statement.row());
    });
}

std::vector<NichePhrase> NicheStore::nichePhrases(const QuorvelDatabase& db, int64_t runID) {
    return db.read([&](SQLiteConnection& connection) {
        SQLiteStatement statement = connection.query(bestFirstSQL, runID);
        return phraseRows(statement);
    });
}

std::vector<NichePhrase> NicheStore::nichePhrasesInOrder(const QuorvelDatabase& db, int64_t runID) {
    return db.read([&](SQLiteConnection& connection) {
        SQLiteStatement statement =
            connection.query("SELECT * FROM niche_phrase WHERE run_id = ? ORDER BY ordinal", runID);
        return phraseRows(statement);
    });
}

std::optional<NicheIdeas::Kept> NicheStore::nicheIdeas(const QuorvelDatabase& db, int64_t runID) {
    return db.read([&](SQLiteConnection& connection) -> std::optional<NicheIdeas::Kept> {
        SQLiteStatement statement =
            connection.query("SELECT * FROM niche_idea WHERE run_id = ? ORDER BY ordinal", runID);
        // Stays empty until the first row arrives, so a run whose ideas were replaced by an empty
        // list answers nothing, not a Kept without ideas.
        std::optional<NicheIdeas::Kept> kept;
        while (statement.step()) {
            const SQLiteRow row = statement.row();
            if (!kept)
                kept = NicheIdeas::Kept{runID, {}, RowDecoding::required<Instant>(row, "asked_at")};
            // An unreadable phrase list costs only the phrases of that idea, while a missing title
            // or reason throws.
            kept->ideas.push_back(NicheIdeas::Idea{
                RowDecoding::required<std::string>(row, "title"),
                decodedList<std::string>(RowDecoding::optional<std::string>(row, "phrases")),
                RowDecoding::required<std::string>(row, "why"),
            });
        }
        return kept;
    });
}

// The id is read first because the error for an unreadable store or day names it.
NicheRun NicheStore::nicheRun(const SQLiteRow& row) {
    const int64_t id = RowDecoding::required<int64_t>(row, "id");
    const std::optional<Store> store = parseStore(RowDecoding::required<std::string>(row, "store"));
    const std::optional<Day> day = Day::parse(RowDecoding::required<std::string>(row, "day"));
    if (!store || !day)
        throw StorageError::corrupt("niche_run " + std::to_string(id));
    NicheRun run;
    run.id = id;
    run.store = *store;
    run.country = RowDecoding::required<std::string>(row, "country");
    run.genre = RowDecoding::required<int64_t>(row, "genre");
    run.day = *day;
    run.startedAt = RowDecoding::required<Instant>(row, "started_at");
    run.endedAt = RowDecoding::optional<Instant>(row, "ended_at");
    // An ending of unknown name leaves the end empty while endedAt still holds its time, so the
    // two fields need not agree.
    if (std::optional<std::string> ending = RowDecoding::optional<std::string>(row, "ending"))
        run.end = parseNicheRunEnd(*ending);
    // Optional, unlike the counts below, because a run has no chart count until
    // saveNicheCandidates stores one.
    run.apps = RowDecoding::optional<int64_t>(row, "apps");
    run.phrases = RowDecoding::required<int64_t>(row, "phrases");
    run.searched = RowDecoding::required<int64_t>(row, "searched");
    run.scored = RowDecoding::required<int64_t>(row, "scored");
    return run;
}

NichePhrase NicheStore::nichePhrase(const SQLiteRow& row) {
    NichePhrase phrase;
    phrase.ordinal = RowDecoding::required<int64_t>(row, "ordinal");
    phrase.term = RowDecoding::required<std::string>(row, "phrase");
    phrase.source = RowDecoding::required<std::string>(row, "source") == "suggested" ? NicheSource::suggested
                                                                                     : NicheSource::names;
    phrase.sharedBy = RowDecoding::required<int64_t>(row, "shared_by");
    phrase.searchedAt = RowDecoding::optional<Instant>(row, "searched_at");
    phrase.corrected = RowDecoding::optional<std::string>(row, "corrected");
    // The results column alone decides whether there are facts. A phrase searched without facts
    // therefore has a searchedAt and no facts, and null known or weak counts beside a present
    // result count read as 0.
    if (std::optional<int64_t> results = RowDecoding::optional<int64_t>(row, "results")) {
        NicheFacts facts;
        facts.results = *results;
        facts.known = RowDecoding::optional<int64_t>(row, "reviews_known").value_or(0);
        facts.weak = RowDecoding::optional<int64_t>(row, "weak").value_or(0);
        facts.medianRatings = RowDecoding::optional<int64_t>(row, "median_ratings");
        facts.averageRating = RowDecoding::optional<double>(row, "average_rating");
        phrase.facts = facts;
    }
    // A search stored without facts left this column null, which also gives the empty list.
    phrase.top = decodedList<NicheTopApp>(RowDecoding::optional<std::string>(row, "top"));
    phrase.popularity = RowDecoding::optional<int64_t>(row, "popularity");
    phrase.popularityIsEstimate = RowDecoding::optional<bool>(row, "popularity_estimated");
    phrase.score = RowDecoding::optional<int64_t>(row, "score");
    return phrase;
}

}  // namespace quorvel
