// The narrow reads of the overview page: only the columns, days and rows its models use, each in as
// few statements as the data allows, decoded without a copy where a view will do.
#include "QuorvelCore/Database/TodayReadStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <set>
#include <span>
#include <stdexcept>

#include "QuorvelCore/Database/FinalDayWalk.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RecordRows.h"
#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"

namespace quorvel {

namespace {

// The joins of trackings(): a tracking counts only with its phrase, concept and an enabled market.
constexpr std::string_view trackedPhrasesSQLStart =
    "SELECT tracking.app_id, tracking.phrase_id FROM tracking\n"
    "JOIN phrase ON phrase.id = tracking.phrase_id\n"
    "JOIN concept ON concept.id = phrase.concept_id\n"
    "JOIN market ON market.id = phrase.market_id\n"
    "WHERE market.enabled = 1 AND tracking.app_id IN (";

// One walk of the best-rank index per tracked phrase, all inside one statement.
constexpr std::string_view trackedBestRanksSQL =
    "SELECT tracking.phrase_id,\n"
    "       (SELECT rank FROM observation INDEXED BY observation_best\n"
    "        WHERE app_id = tracking.app_id AND phrase_id = tracking.phrase_id AND sample = -1 AND\n"
    "              status_kind = 'measured' AND day >= ?1 AND day <= ?2 ORDER BY rank LIMIT 1)\n"
    "FROM tracking WHERE tracking.app_id = ?3";

// Either source of topTenPhrases(), against the own app's phrases as trackings() has them, stopping
// at the first shared one.
constexpr std::string_view sharesListedSQL =
    "SELECT EXISTS (SELECT 1 FROM serp INDEXED BY serp_app_top_ten\n"
    "               WHERE store_id = ?1 AND day >= ?2 AND day <= ?3 AND rank <= 10 AND phrase_id IN\n"
    "  (SELECT tracking.phrase_id FROM tracking JOIN phrase ON phrase.id = tracking.phrase_id\n"
    "   JOIN concept ON concept.id = phrase.concept_id JOIN market ON market.id = phrase.market_id\n"
    "   WHERE market.enabled = 1 AND tracking.app_id = ?4))";
// Takes the numeric app id where the statement above takes the store id. Only finals (sample -1)
// that were measured count, so a numbered sample or another status kind never makes a phrase
// shared.
constexpr std::string_view sharesMeasuredSQL =
    "SELECT EXISTS (SELECT 1 FROM observation INDEXED BY observation_app_top_ten\n"
    "               WHERE app_id = ?1 AND day >= ?2 AND day <= ?3 AND sample = -1 AND\n"
    "                     status_kind = 'measured' AND rank <= 10 AND phrase_id IN\n"
    "  (SELECT tracking.phrase_id FROM tracking JOIN phrase ON phrase.id = tracking.phrase_id\n"
    "   JOIN concept ON concept.id = phrase.concept_id JOIN market ON market.id = phrase.market_id\n"
    "   WHERE market.enabled = 1 AND tracking.app_id = ?4))";

// One day's finals of an app with only what a mark needs, by phrase id: run once per day, so no row
// carries its day.
constexpr std::string_view dayMarksSQL =
    "SELECT phrase_id, status_kind, rank FROM observation WHERE app_id = ? AND sample = -1 AND day = ?";

// The cells of a mark's row: phrase id, status kind, rank.
using MarkCells = std::array<SQLiteRow::Cell, 3>;

// The phrase, kind and rank of a final into `mark`, from the row's cells as they are. A cell of an
// unexpected type goes through the typed reader, which throws the mismatch.
void markOf(const SQLiteRow& row, const MarkCells& cells, TodayReadStore::FinalMark& mark) {
    using Kind = TodayReadStore::FinalMark::Kind;
    // Sets every field of the mark except its day, which the two callers fill in because the row
    // does not carry it.
    mark.phraseID =
        cells[0].kind == SQLITE_INTEGER ? cells[0].integer : RowDecoding::required<int64_t>(row, 0);
    // The value read is dropped: the call is there for its throw, so that the view taken next
    // comes from a text cell.
    if (cells[1].kind != SQLITE_TEXT)
        RowDecoding::required<std::string>(row, 1);
    const std::string_view kind = cells[1].text;
    // The callers pass the same mark for row after row. Without this reset a notRanked final that
    // follows a measured one of rank 7 would still carry the 7.
    mark.rank = 0;
    if (kind == "measured") {
        mark.kind = Kind::measured;
        if (cells[2].kind == SQLITE_INTEGER) {
            mark.rank = RecordRows::checkedRank(cells[2].integer);
        } else {
            // A null rank comes back empty and is reported as corrupt: a measured final must have
            // its rank.
            std::optional<int64_t> rank = RowDecoding::optional<int64_t>(row, 2);
            if (!rank)
                throw StorageError::corrupt("measured without rank");
            mark.rank = RecordRows::checkedRank(*rank);
        }
    } else if (kind == "notRanked") {
        mark.kind = Kind::notRanked;
    } else if (kind == "corrected") {
        mark.kind = Kind::corrected;
    } else if (kind == "suspect") {
        mark.kind = Kind::suspect;
    } else {
        // A status text not named above is no error. Its final still reaches the visitor, with
        // rank 0.
        mark.kind = Kind::other;
    }
}

// The app's finals of each of the days asked, as marks.
void visitMarks(SQLiteConnection& connection, int64_t appID, const std::vector<Day>& days,
                const TodayReadStore::FinalMarkVisit& visit) {
    // Prepared once and bound again for each day, since the text is the same for all of them.
    SQLiteStatement rows = connection.prepare(dayMarksSQL);
    MarkCells cells;
    // One mark serves the whole walk and the visitor gets a reference to it, so a visitor that
    // keeps marks must copy them.
    TodayReadStore::FinalMark mark;
    for (Day day : days) {
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
        // reset has to come before the binding.
        rows.reset();
        rows.bindAll(appID, day.string());
        mark.day = day;
        rows.forEach([&](const SQLiteRow& row) {
            row.cells(0, cells);
            markOf(row, cells, mark);
            visit(mark);
        });
    }
}

// The app's finals from `from` through `to` as marks, by day.
void walkMarks(SQLiteConnection& connection, int64_t appID, Day from, Day to, std::optional<Day> next,
               const TodayReadStore::FinalMarkVisit& visit) {
    MarkCells cells;
    TodayReadStore::FinalMark mark;
    // The walk takes the same statement as visitMarks and hands over the day with each row. An
    // empty `next` stands for a span read in one go.
    FinalDayWalk::run(
        connection, dayMarksSQL, appID, from, to,
        [&](Day day, const SQLiteRow& row) {
            mark.day = day;
            row.cells(0, cells);
            markOf(row, cells, mark);
            visit(mark);
        },
        next);
}

// Fills consecutive parameters, which SQLite counts from 1: with `first` 2 and three values it
// binds 2, 3 and 4. The caller must have put at least that many placeholders into the statement.
template <typename T>
void bindFrom(SQLiteStatement& statement, int first, std::span<const T> values) {
    for (size_t i = 0; i < values.size(); ++i)
        statement.bind(first + static_cast<int>(i), values[i]);
}

}  // namespace

// Reads the app ids in slices and gathers the rows into one map of sets, so an id given twice adds
// nothing twice. An app without a counted tracking has no entry, not an empty set.
std::map<int64_t, std::set<int64_t>> TodayReadStore::trackedPhrases(const QuorvelDatabase& db,
                                                                    const std::vector<int64_t>& appIDs) {
    std::map<int64_t, std::set<int64_t>> phrases;
    if (appIDs.empty())
        return phrases;
    db.read([&](SQLiteConnection& connection) {
        forEachChunk(appIDs, [&](std::span<const int64_t> slice) {
            // Prepared anew for each slice because the number of placeholders follows the slice's
            // length.
            SQLiteStatement rows =
                connection.prepare(std::string(trackedPhrasesSQLStart) + placeholders(slice.size()) + ")");
            bindFrom(rows, 1, slice);
            rows.forEach([&](const SQLiteRow& row) {
                phrases[RowDecoding::required<int64_t>(row, 0)].insert(
                    RowDecoding::required<int64_t>(row, 1));
            });
        });
    });
    return phrases;
}

void TodayReadStore::forEachFinalMark(const QuorvelDatabase& db, int64_t appID, const std::vector<Day>& days,
                                      const FinalMarkVisit& visit) {
    if (days.empty())
        return;
    // The list is sorted and stripped of repeats in a copy, as a day given twice would have its
    // finals visited twice: days 5, 3, 5 are read as 3, 5.
    std::vector<Day> distinct = days;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    db.read([&](SQLiteConnection& connection) { visitMarks(connection, appID, distinct, visit); });
}

void TodayReadStore::forEachFinalMark(const QuorvelDatabase& db, int64_t appID, Day from, Day to,
                                      const FinalMarkVisit& visit) {
    // The visitor runs inside the read, row by row, so nothing is collected first and an error
    // midway leaves the earlier marks already visited.
    db.read(
        [&](SQLiteConnection& connection) { walkMarks(connection, appID, from, to, std::nullopt, visit); });
}

void TodayReadStore::forEachFinalMark(const QuorvelDatabase& db, int64_t appID, Day from, Day to, Day next,
                                      const FinalMarkVisit& visit) {
    // Only `next` sets this apart from the overload above; it goes on to the day walk unchanged.
    db.read([&](SQLiteConnection& connection) { walkMarks(connection, appID, from, to, next, visit); });
}

std::map<std::pair<int64_t, std::string>, std::optional<std::string>> TodayReadStore::serpSubtitles(
    const QuorvelDatabase& db, Day day, const std::vector<int64_t>& phraseIDs,
    const std::vector<std::string>& storeIDs) {
    std::map<std::pair<int64_t, std::string>, std::optional<std::string>> subtitles;
    // With either list empty there is no pair to look up, so the database is not touched.
    if (phraseIDs.empty() || storeIDs.empty())
        return subtitles;
    const std::string dayText = day.string();
    db.read([&](SQLiteConnection& connection) {
        // Slices of both lists stay under the parameter limit; the first entry by rank is found per
        // phrase and store id whichever slice brings it.
        const size_t idSlice = sqliteChunkSize / 2;
        // Every slice of store ids is combined with every slice of phrase ids, so each pair asked
        // for is met by a statement. Two slices of the one and three of the other make six
        // statements.
        forEachChunk(
            storeIDs,
            [&](std::span<const std::string> ids) {
                forEachChunk(
                    phraseIDs,
                    [&](std::span<const int64_t> phrases) {
                        SQLiteStatement rows = connection.prepare(
                            "SELECT phrase_id, store_id, subtitle FROM serp WHERE day = ? AND phrase_id IN "
                            "(" +
                            placeholders(phrases.size()) + ") AND store_id IN (" + placeholders(ids.size()) +
                            ") ORDER BY phrase_id, rank");
                        // The parameters follow the order of the text: the day is 1, the phrases
                        // start at 2 and the store ids come right after them. With three phrases
                        // the store ids start at 5.
                        rows.bind(1, dayText);
                        bindFrom(rows, 2, phrases);
                        bindFrom(rows, 2 + static_cast<int>(phrases.size()), ids);
                        rows.forEach([&](const SQLiteRow& row) {
                            // The rows of a phrase come by rank and try_emplace leaves an existing
                            // entry alone, so the best-placed entry wins. If that entry has a null
                            // subtitle, the pair is present with an empty value and a later
                            // entry's subtitle does not replace it.
                            subtitles.try_emplace({RowDecoding::required<int64_t>(row, 0),
                                                   RowDecoding::required<std::string>(row, 1)},
                                                  RowDecoding::optional<std::string>(row, 2));
                        });
                    },
                    idSlice);
            },
            idSlice);
    });
    return subtitles;
}

namespace {

// The rows of `rows` (phrase_id, store_id, name), their cells as they are; one of an unexpected
// type goes through the typed reader, which throws the mismatch.
void walkSerp(SQLiteStatement& rows, const TodayReadStore::SerpVisit& visit) {
    // The cells are taken by position, so a statement walked here must select phrase id, store id
    // and name in that order. The order of the visits is the statement's own.
    std::array<SQLiteRow::Cell, 3> cells;
    rows.forEach([&](const SQLiteRow& row) {
        row.cells(0, cells);
        // Both checks drop the value they read and matter only for their throw; the views handed
        // to the visitor below rely on the two cells being text.
        if (cells[1].kind != SQLITE_TEXT)
            RowDecoding::required<std::string>(row, 1);
        if (cells[2].kind != SQLITE_TEXT)
            RowDecoding::required<std::string>(row, 2);
        const int64_t phraseID =
            cells[0].kind == SQLITE_INTEGER ? cells[0].integer : RowDecoding::required<int64_t>(row, 0);
        // The store id and name are passed without a copy, so a visitor that keeps them must make
        // its own strings.
        visit(phraseID, cells[1].text, cells[2].text);
    });
}

}  // namespace

void TodayReadStore::forEachSerpEntry(const QuorvelDatabase& db, Day day,
                                      const std::optional<std::vector<int64_t>>& phraseIDs,
                                      const SerpVisit& visit) {
    const std::string dayText = day.string();
    db.read([&](SQLiteConnection& connection) {
        // Only an absent list means every phrase. An empty one does not come this way and so never
        // widens to the whole day.
        if (!phraseIDs) {
            SQLiteStatement rows = connection.query(
                "SELECT phrase_id, store_id, name FROM serp WHERE day = ? ORDER BY phrase_id, rank", dayText);
            walkSerp(rows, visit);
            return;
        }
        // Slices by ascending id keep the whole walk by phrase, then rank.
        std::vector<int64_t> sorted(phraseIDs->begin(), phraseIDs->end());
        std::sort(sorted.begin(), sorted.end());
        // A repeated id could fall into two slices and have its entries visited twice.
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        // Each statement orders only its own rows. Since every id of a slice is below those of the
        // next, the slices one after another still give a single ascending walk.
        forEachChunk(sorted, [&](std::span<const int64_t> slice) {
            SQLiteStatement rows = connection.prepare(
                "SELECT phrase_id, store_id, name FROM serp WHERE day = ? AND "
                "phrase_id IN (" +
                placeholders(slice.size()) + ") ORDER BY phrase_id, rank");
            rows.bind(1, dayText);
            bindFrom(rows, 2, slice);
            walkSerp(rows, visit);
        });
    });
}

// Goes by the tracking rows alone, so phrases of a disabled market count here, unlike in
// trackedPhrases.
std::set<int64_t> TodayReadStore::forEachTrackedSerpEntry(const QuorvelDatabase& db, Day day, int64_t appID,
                                                          PhraseShare share, const SerpVisit& visit) {
    // A divisor below 1 would make the remainder meaningless, and an index outside 0 to `of` - 1
    // would match no phrase and look like an app that tracks nothing. Both are refused before the
    // read starts.
    if (share.of < 1 || share.index < 0 || share.index >= share.of)
        throw std::invalid_argument("no share of the phrases");
    return db.read([&](SQLiteConnection& connection) {
        // Holds the share's phrases whether or not the day has entries for them, so the caller can
        // tell a tracked phrase without a stored list from one that is not tracked. As an example
        // of the remainder, id -3 with four shares gives -3, then 1 after adding 4, and so belongs
        // to share 1.
        std::set<int64_t> tracked;
        // The share's phrases, by their id's remainder made positive so that every id is in one share.
        SQLiteStatement ids = connection.query(
            "SELECT phrase_id FROM tracking WHERE app_id = ?1 AND (phrase_id % ?2 + ?2) % ?2 = ?3", appID,
            share.of, share.index);
        // The end is only a hint that makes ascending ids cheap to insert; the set is right in
        // whatever order they come.
        ids.forEach([&](const SQLiteRow& row) { tracked.insert(tracked.end(), row.int64(0)); });
        // Repeats the condition on the share as a subquery instead of binding the ids found, which
        // needs no slices however many phrases there are. Parameters 1 to 3 mean the same in both
        // statements and must stay alike, or the ids answered and the entries visited would
        // differ.
        SQLiteStatement rows = connection.query(
            "SELECT phrase_id, store_id, name FROM serp WHERE day = ?4 AND phrase_id IN (SELECT phrase_id "
            "FROM tracking WHERE app_id = ?1 AND (phrase_id % ?2 + ?2) % ?2 = ?3) ORDER BY phrase_id, rank",
            appID, share.of, share.index, day.string());
        walkSerp(rows, visit);
        return tracked;
    });
}

std::map<int64_t, TodayReadStore::LatestSample> TodayReadStore::latestSamples(const QuorvelDatabase& db,
                                                                              int64_t appID, Day day) {
    return db.read([&](SQLiteConnection& connection) {
        std::map<int64_t, LatestSample> latest;
        SQLiteStatement rows = connection.query(
            "SELECT phrase_id, measured_at, status_kind, rank, rank_min, rank_max, detail FROM observation\n"
            "WHERE day = ? AND app_id = ? AND sample >= 0 ORDER BY phrase_id, sample",
            day.string(), appID);
        // The rows come by phrase: the one held is the phrase's latest so far.
        auto held = latest.end();
        // The time of the held sample, kept beside the map for comparing with the phrase's next
        // rows. It means nothing until a first sample is held.
        Instant heldAt{};
        rows.forEach([&](const SQLiteRow& row) {
            // The five positions are status_kind, rank, rank_min, rank_max and detail in the
            // select above; a change to its columns must be followed here.
            ObservationStatus status = RecordRows::observationStatus(row, {2, 3, 4, 5, 6});
            const Instant at = RowDecoding::required<Instant>(row, 1);
            // Failed samples leave before the count and the comparison, so a phrase whose samples
            // all failed is absent from the map.
            if (status.get<ObservationStatus::Failed>())
                return;
            const int64_t phraseID = RowDecoding::required<int64_t>(row, 0);
            // A new phrase id begins a new entry. This needs the rows ordered by phrase: otherwise
            // a phrase met again would have its held status overwritten whatever the times.
            if (held == latest.end() || held->first != phraseID) {
                held = latest.try_emplace(phraseID).first;
                held->second.status = std::move(status);
                heldAt = at;
            } else if (at > heldAt) {
                // Reached only for a strictly later time, so equal times keep the lower sample
                // number. With sample 0 at 10:00, sample 1 failed and sample 2 at 10:00, the
                // status is that of sample 0 and the count is 2.
                held->second.status = std::move(status);
                heldAt = at;
            }
            ++held->second.count;
        });
        return latest;
    });
}

std::map<int64_t, int64_t> TodayReadStore::trackedBestRanks(const QuorvelDatabase& db, int64_t appID,
                                                            Day from, Day to) {
    return db.read([&](SQLiteConnection& connection) {
        std::map<int64_t, int64_t> best;
        SQLiteStatement rows = connection.query(trackedBestRanksSQL, from.string(), to.string(), appID);
        rows.forEach([&](const SQLiteRow& row) {
            // The inner select gives null for a phrase without a measured final in the span; such
            // a phrase is left out of the map.
            if (std::optional<int64_t> rank = RowDecoding::optional<int64_t>(row, 1))
                best.emplace(RowDecoding::required<int64_t>(row, 0), RecordRows::checkedRank(*rank));
        });
        return best;
    });
}

bool TodayReadStore::sharesTopTen(const QuorvelDatabase& db, const TrackedApp& candidate, int64_t ownAppID,
                                  Day from, Day to) {
    // A candidate without an id shares nothing, even though the first of the two sources would
    // need only its store id.
    if (!candidate.id)
        return false;
    return db.read([&](SQLiteConnection& connection) {
        const std::string first = from.string(), last = to.string();
        // The stored lists are asked first, and a hit there spares the second statement. EXISTS
        // answers 1 or 0, hence the comparison.
        if (connection.scalar<int64_t>(sharesListedSQL, candidate.storeID, first, last, ownAppID) == 1)
            return true;
        return connection.scalar<int64_t>(sharesMeasuredSQL, *candidate.id, first, last, ownAppID) == 1;
    });
}

}  // namespace quorvel
