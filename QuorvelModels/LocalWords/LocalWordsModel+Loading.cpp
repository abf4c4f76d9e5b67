/*
 * Fills the sheet from the database. The first step, load, reads needs, stored records, apps and
 * quota off the main thread in one go, builds the rows from the needs, lets apply lay the records
 * over them and then starts the pending store checks. Because apply also runs after a request to
 * the AI, it merges into rows that may already hold words instead of building them anew.
 */
#include <algorithm>
#include <tuple>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Database/AIQuotaStore.h"
#include "QuorvelCore/Database/LocalWordStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/LocalWords/LocalWords+Needs.h"
#include "QuorvelCore/LocalWords/LocalWords+Text.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelModels/LocalWords/LocalWordsModel.h"

namespace quorvel {

namespace {

// Gathers the results of one read so they reach the main thread together; if the read fails, the
// model's own data is untouched.
struct Loaded {
    std::vector<LocalWordNeed> needs;
    std::map<int64_t, LocalWordRecord> records;
    std::vector<TrackedApp> apps;
    std::optional<AIQuota> quota;
};

// With no scope each need and each own app is taken. With one, a need must have at least one of
// its mine ids in the set, and an own app must have an id that is in it. An empty set is not the
// same as no scope: it lets nothing through.
Loaded read(const QuorvelDatabase& db, const std::optional<std::set<int64_t>>& scope) {
    Loaded loaded;
    for (LocalWordNeed& need : LocalWords::needs(db)) {
        const bool inScope = !scope || std::any_of(need.mine.begin(), need.mine.end(),
                                                   [&](int64_t id) { return scope->contains(id); });
        if (inScope)
            loaded.needs.push_back(std::move(need));
    }
    loaded.records = LocalWordStore::localWordRecords(db);
    for (TrackedApp& app : db.apps())
        if (app.isMine && (!scope || (app.id && scope->contains(*app.id))))
            loaded.apps.push_back(std::move(app));
    loaded.quota = AIQuotaStore::remembered(db, now());
    return loaded;
}

}  // namespace

MainTask<void> LocalWordsModel::load(std::shared_ptr<LocalWordsModel> model) {
    if (!model->services)
        co_return;
    const std::shared_ptr<QuorvelDatabase> db = model->services->db;
    const std::optional<std::set<int64_t>> scope = model->scope;
    Loaded loaded;
    try {
        auto reading = offMain([db, scope] { return read(*db, scope); });
        loaded = co_await reading;
    } catch (const CancellationError&) {
        throw;
    } catch (const std::exception& error) {
        logUnexpected("reading the local-word needs");
        model->phase = Phase::failed(Strings::Notice::readFailed(Strings::Errors::plain(error)));
        co_return;
    }
    model->needs = std::move(loaded.needs);
    model->apps = std::move(loaded.apps);
    // The rows have to be built before apply, which only fills rows that exist. The needs stay in
    // the model because toAsk reads them later.
    model->rows = rowsOf(model->needs, model->focus);
    model->apply(loaded.records);
    model->quota = std::move(loaded.quota);
    model->phase = Phase::ready();
    co_await checkPending(model);
}

// Merges stored records into the open rows, matching words by key: a known word only gains the
// store's check, a new one is appended. When two stores' records name the same word, the row gets
// one candidate with up to two checks. Used and kept rows are left as they are.
void LocalWordsModel::apply(const std::map<int64_t, LocalWordRecord>& records) {
    const size_t count = rows.untracked().size();
    for (size_t at = 0; at < count; ++at) {
        // The work is done on a copy that is written back once, so rows changes one time per row
        // and not at each step.
        Row row = rows.untracked()[at];
        if (!row.isOpen())
            continue;
        bool asked = false;
        std::optional<std::string> keptReason;
        for (Store store : row.stores()) {
            const std::optional<int64_t>& id = row.phrases.at(store).id;
            if (!id)
                continue;
            const auto found = records.find(*id);
            if (found == records.end())
                continue;
            const LocalWordRecord& record = found->second;
            asked = asked || record.askedOn.has_value();
            if (record.keep)
                keptReason = record.reason;
            for (const LocalCandidate& word : record.words) {
                const std::string key = word.id();
                const auto same =
                    std::find_if(row.candidates.begin(), row.candidates.end(),
                                 [&](const Candidate& candidate) { return candidate.id() == key; });
                if (same != row.candidates.end()) {
                    if (word.check)
                        same->checks[store] = *word.check;
                    continue;
                }
                Candidate added{word.text, word.source, {}};
                if (word.check)
                    added.checks[store] = *word.check;
                row.candidates.push_back(std::move(added));
            }
        }
        // A keep wins over candidates, and candidates win over an empty answer; with none of these
        // the state stays as it was. A row with 2 candidates and a keep on one store is thus
        // closed as kept. If several stores say keep, the reason comes from the last of them in
        // the order of stores().
        if (keptReason)
            row.state = Row::State::kept(*keptReason);
        else if (!row.candidates.empty())
            row.state = Row::State::proposed();
        else if (asked)
            row.state = Row::State::nothing();
        Row settled = reordered(std::move(row));
        rows.mutate([&](std::vector<Row>& all) { all[at] = std::move(settled); });
    }
}

}  // namespace quorvel
