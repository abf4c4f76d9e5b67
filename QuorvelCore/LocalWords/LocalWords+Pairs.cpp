/*
 * Folds needs into numbered pairs and carries out the user's decisions on the phrases behind them.
 * Folding works in memory alone; each action loads a phrase's record inside its write, changes the
 * fields it is concerned with and saves the record whole. Words are matched by key(), so case and
 * accents do not make a different word.
 */
#include "QuorvelCore/LocalWords/LocalWords+Pairs.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/Joined.h"
#include "QuorvelCore/Database/LocalWordStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/LocalWords/LocalWords+Text.h"

namespace quorvel::LocalWords {

namespace {

// The typed form of a word the feature may track; nothing when it is empty or too long.
std::optional<std::string> trackable(std::string_view word) {
    // The length is taken after cleaning and in graphemes, so stripped punctuation does not count
    // and 60 characters still pass.
    std::string clean = typed(word);
    if (clean.empty() || Graphemes::count(clean) > longestWord)
        return std::nullopt;
    return clean;
}

// A fresh record exists only in memory until the caller saves it.
LocalWordRecord recordOf(SQLiteConnection& connection, int64_t phraseID) {
    if (std::optional<LocalWordRecord> record = LocalWordStore::localWordRecord(connection, phraseID))
        return std::move(*record);
    LocalWordRecord fresh;
    fresh.phraseID = phraseID;
    return fresh;
}

}  // namespace

std::vector<LocalWordPair> pairs(const std::vector<LocalWordNeed>& needs) {
    std::vector<LocalWordPair> list;
    std::map<std::string, size_t> byKey;
    for (const LocalWordNeed& need : needs) {
        const std::vector<std::string> languages = searchLanguages(need.phrase.market);
        // The store is left out, so one keyword tracked in both stores of a country makes one
        // pair. Label "Calories" and keyword "Calorie Counter" in "de", searched in de, give
        // "Calories|calorie counter|de|de".
        const std::string group = joined(
            {need.concept_, key(need.phrase.text), need.phrase.market.country, joined(languages, ",")}, "|");
        auto [found, added] = byKey.try_emplace(group, list.size());
        if (added) {
            // The size is read before the push, so the first pair gets 1 and each id is its
            // position plus one.
            list.push_back(LocalWordPair{static_cast<int64_t>(list.size()) + 1,
                                         need.phrase.text,
                                         need.concept_,
                                         need.from(),
                                         need.phrase.market.country,
                                         languages,
                                         {need.phrase.market.store},
                                         {need.id()}});
            continue;
        }
        LocalWordPair& pair = list[found->second];
        // Two phrases can share a store and still fall into one pair, when their markets differ in
        // language but have the same search languages.
        if (std::find(pair.stores.begin(), pair.stores.end(), need.phrase.market.store) == pair.stores.end())
            pair.stores.push_back(need.phrase.market.store);
        pair.phraseIDs.push_back(need.id());
        // A first need that does not know its languages leaves this empty for a later one to fill.
        if (pair.from.empty())
            pair.from = need.from();
    }
    return list;
}

std::vector<int64_t> use(const std::vector<int64_t>& phraseIDs, std::string_view word, Day today,
                         const QuorvelDatabase& db) {
    const std::optional<std::string> clean = trackable(word);
    if (!clean)
        return {};
    const std::string wordKey = key(*clean);
    const std::string since = today.string();
    // One write: the trackings move and the old record names its replacement together, or nothing
    // changes, so no phrase is ever left half swapped.
    return db.write([&](SQLiteConnection& connection) {
        std::vector<int64_t> replaced;
        for (int64_t phraseID : phraseIDs) {
            const std::optional<Phrase> old = LocalWordStore::phrase(connection, phraseID);
            // Were a phrase replaced by itself, the insert below would be ignored and the delete
            // would then remove its only tracking.
            if (!old || key(old->text) == wordKey)
                continue;
            const Phrase local = QuorvelDatabase::addPhrase(connection, old->conceptID, old->market, *clean);
            if (!local.id)
                continue;
            for (int64_t appID : LocalWordStore::trackers(connection, phraseID)) {
                connection.execute(
                    "INSERT OR IGNORE INTO tracking (app_id, phrase_id, since) VALUES (?, ?, ?)", appID,
                    *local.id, since);
                connection.execute("DELETE FROM tracking WHERE app_id = ? AND phrase_id = ?", appID,
                                   phraseID);
            }
            LocalWordRecord record = recordOf(connection, phraseID);
            // Repeating the same replacement keeps the day it was first made: used on the 1st and
            // again on the 5th, it stays the 1st. Another word sets today.
            const bool again = record.usedPhraseID == local.id && record.usedOn;
            // A phrase that has been replaced is no longer one to keep as written.
            record.keep = false;
            record.usedPhraseID = local.id;
            if (!again)
                record.usedOn = today;
            LocalWordStore::saveLocalWordRecord(connection, record);
            replaced.push_back(*local.id);
        }
        return replaced;
    });
}

void keep(const std::vector<int64_t>& phraseIDs, const QuorvelDatabase& db) {
    db.write([&](SQLiteConnection& connection) {
        for (int64_t phraseID : phraseIDs) {
            LocalWordRecord record = recordOf(connection, phraseID);
            // Everything else in the record, its candidates included, stays as it was.
            record.keep = true;
            LocalWordStore::saveLocalWordRecord(connection, record);
        }
    });
}

bool addOwn(std::string_view word, const std::vector<int64_t>& phraseIDs, const QuorvelDatabase& db) {
    const std::optional<std::string> clean = trackable(word);
    if (!clean)
        return false;
    const std::string wordKey = key(*clean);
    return db.write([&](SQLiteConnection& connection) {
        bool added = false;
        for (int64_t phraseID : phraseIDs) {
            const std::optional<Phrase> phrase = LocalWordStore::phrase(connection, phraseID);
            if (!phrase || key(phrase->text) == wordKey)
                continue;
            // Set before the search for a known candidate, because a word that is already there
            // counts as a success too.
            added = true;
            LocalWordRecord record = recordOf(connection, phraseID);
            const bool known =
                std::any_of(record.words.begin(), record.words.end(),
                            [&](const LocalCandidate& candidate) { return candidate.id() == wordKey; });
            if (known)
                continue;
            // The new candidate carries no store check until recordCheck() gives it one.
            record.words.push_back(LocalCandidate{*clean, LocalCandidate::Source::you, std::nullopt});
            LocalWordStore::saveLocalWordRecord(connection, record);
        }
        return added;
    });
}

void recordCheck(const StoreCheck& check, std::string_view word, int64_t phraseID,
                 const QuorvelDatabase& db) {
    // The word is keyed as given, without typed(), so it should be the candidate's own text:
    // punctuation left at its ends would prevent a match.
    const std::string wordKey = key(word);
    db.write([&](SQLiteConnection& connection) {
        // recordOf() is not used here, as it would create a record just to hold no candidate.
        std::optional<LocalWordRecord> record = LocalWordStore::localWordRecord(connection, phraseID);
        if (!record)
            return;
        for (LocalCandidate& candidate : record->words)
            if (candidate.id() == wordKey)
                candidate.check = check;
        LocalWordStore::saveLocalWordRecord(connection, *record);
    });
}

}  // namespace quorvel::LocalWords
