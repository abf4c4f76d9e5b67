/*
 * Gathers, for each phrase, the apps that reached rank 10 or better at least once between two
 * days, both included. The two public functions differ in the table they read and the kind of app
 * id they return, and share one helper that binds, runs and collects. Phrase ids are written into
 * the SQL text instead of being bound, so their number is not held to SQLite's parameter limit.
 */
#include "QuorvelCore/Database/TopTen.h"

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"

namespace quorvel {

namespace {

// The ids ascending, in decimal, joined with ",": integers only, so the list is safe to splice.
std::string idList(const std::set<int64_t>& ids) {
    // The set iterates in ascending order, so 12, 3 and 7 give "3,7,12".
    std::string list;
    for (int64_t id : ids) {
        if (!list.empty())
            list += ',';
        list += std::to_string(id);
    }
    return list;
}

// Every row of the statement adds its second column to the set of its phrase.
template <typename Member, typename... Extra>
std::map<int64_t, std::set<Member>> byPhrase(const QuorvelDatabase& db, const std::string& sql, Day from,
                                             Day to, const Extra&... extra) {
    std::map<int64_t, std::set<Member>> result;
    db.read([&](SQLiteConnection& connection) {
        SQLiteStatement rows = connection.prepare(sql);
        // The days take the first two placeholders and extra values the ones after, so each
        // statement must name its days first.
        rows.bindAll(from.string(), to.string(), extra...);
        rows.forEach([&](const SQLiteRow& row) {
            result[RowDecoding::required<int64_t>(row, 0)].insert(RowDecoding::required<Member>(row, 1));
        });
    });
    return result;
}

}  // namespace

std::map<int64_t, std::set<std::string>> topTenApps(const QuorvelDatabase& db, Day from, Day to,
                                                    const std::set<int64_t>& phraseIDs) {
    if (phraseIDs.empty())
        return {};
    // DISTINCT brings an app once per phrase however many days it was listed.
    return byPhrase<std::string>(db,
                                 "SELECT DISTINCT phrase_id, store_id FROM serp\n"
                                 "WHERE day >= ? AND day <= ? AND rank <= 10 AND phrase_id IN (" +
                                     idList(phraseIDs) + ")",
                                 from, to);
}

std::map<int64_t, std::set<int64_t>> topTenResults(const QuorvelDatabase& db, Day from, Day to,
                                                   const std::set<int64_t>& phraseIDs) {
    if (phraseIDs.empty())
        return {};
    // The sample is the one extra value and fills the third placeholder.
    return byPhrase<int64_t>(db,
                             "SELECT DISTINCT phrase_id, app_id FROM observation\n"
                             "WHERE day >= ? AND day <= ? AND sample = ? AND status_kind = 'measured' AND "
                             "rank <= 10 AND phrase_id IN (" +
                                 idList(phraseIDs) + ")",
                             from, to, RankObservation::final);
}

}  // namespace quorvel
