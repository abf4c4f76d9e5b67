/*
 * Runs the store checks of the candidate words and brings the answers back into the rows. The jobs
 * still open come from plan, checkPending groups them by store and runs one task per store off the
 * main thread, and took applies each answer on the main queue. One pass runs at a time: a call
 * made meanwhile sets checkAgain, and the running pass then plans once more before it ends.
 */
#include <algorithm>
#include <functional>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/LocalWords/LocalWordCheck.h"
#include "QuorvelCore/LocalWords/LocalWords+Pairs.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelModels/LocalWords/LocalWordsModel.h"

namespace quorvel {

namespace {

using Report = std::function<void(const LocalWordsModel::Job&, const std::optional<StoreCheck>&)>;

// One store's checks, one after the other; each answer is stored before it is reported.
void checkStore(const std::vector<LocalWordsModel::Job>& jobs, const std::shared_ptr<QuorvelDatabase>& db,
                const std::shared_ptr<const SearchService>& search, Day today, const Report& report) {
    for (const LocalWordsModel::Job& job : jobs) {
        const std::optional<StoreCheck> answer = Fetcher::interactive.withValue(
            true, [&] { return LocalWordCheck::check(job.text, job.market, db, search, today, now()); });
        if (answer) {
            try {
                LocalWords::recordCheck(*answer, job.text, job.phraseID, *db);
            } catch (const CancellationError&) {
                throw;
            } catch (const std::exception&) {
                // The answer still shows; the next pass checks the word again.
                logUnexpected("storing a local word's store check");
            }
        }
        // Reported even without an answer, so the progress still reaches its total and the word
        // leaves checkingWords.
        report(job, answer);
    }
}

}  // namespace

// A job is one candidate on one store of an open row, so 3 candidates on 2 stores give up to 6
// jobs. A candidate that already has a check for the store is skipped, as is a phrase without an
// id, because the answer is stored under that id.
std::vector<LocalWordsModel::Job> LocalWordsModel::plan() const {
    std::vector<Job> jobs;
    for (const Row& row : rows.untracked()) {
        if (!row.isOpen())
            continue;
        for (const Candidate& candidate : row.candidates)
            for (Store store : row.stores()) {
                const Phrase& phrase = row.phrases.at(store);
                if (!candidate.checks.contains(store) && phrase.id)
                    jobs.push_back(Job{row.id, candidate.id(), candidate.text, phrase.market, *phrase.id});
            }
    }
    return jobs;
}

MainTask<void> LocalWordsModel::checkPending(std::shared_ptr<LocalWordsModel> model) {
    if (!model->services)
        co_return;
    // checking holds a value while a pass runs, so it serves as the guard too. A call that finds
    // it set only leaves the flag, and words added in the meantime are planned by the running
    // pass.
    if (model->checking.untracked()) {
        model->checkAgain = true;
        co_return;
    }
    model->checkAgain = false;
    std::vector<Job> jobs = model->plan();
    while (!jobs.empty()) {
        // The keys leave out the store: one word checked on 2 stores makes 2 jobs for the progress
        // but a single key here.
        std::set<std::string> keys;
        for (const Job& job : jobs)
            keys.insert(job.row + "|" + job.word);
        model->checking = Progress{0, static_cast<int64_t>(jobs.size())};
        model->checkingWords = std::move(keys);

        const Day today = model->services->today();
        const std::shared_ptr<QuorvelDatabase> db = model->services->db;
        const std::shared_ptr<const SearchService> search = model->services->search;
        const std::weak_ptr<LocalWordsModel> weak = model;
        MainQueue* queue = MainQueue::current();
        // Each answer hops to the main queue, and is dropped once the model is gone.
        const Report report = [queue, weak](const Job& job, const std::optional<StoreCheck>& answer) {
            if (weak.expired() || !queue)
                return;
            queue->post([weak, job, answer] {
                if (const std::shared_ptr<LocalWordsModel> self = weak.lock())
                    self->took(job, answer);
            });
        };
        std::map<Store, std::vector<Job>> byStore;
        for (Job& job : jobs)
            byStore[job.market.store].push_back(std::move(job));
        auto checkingAll = offMain([byStore = std::move(byStore), db, search, today, report] {
            TaskGroup group;
            for (const auto& entry : byStore) {
                const auto& ofStore = entry.second;  // named: clang 14 cannot capture a binding
                // Capturing by reference holds because group.wait() ends the tasks before byStore
                // and the other captures go away.
                group.spawn([&ofStore, &db, &search, today, &report] {
                    checkStore(ofStore, db, search, today, report);
                });
            }
            group.wait();
        });
        co_await checkingAll;
        model->checking = std::nullopt;
        model->checkingWords = std::set<std::string>{};
        // A word whose check gave no answer is still unchecked, but it isn't tried again at once:
        // only checkAgain starts another round.
        if (!model->checkAgain)
            co_return;
        model->checkAgain = false;
        jobs = model->plan();
    }
}

void LocalWordsModel::took(const Job& job, const std::optional<StoreCheck>& check) {
    // With no pass running only the count is skipped; the answer itself is still applied below.
    if (const std::optional<Progress>& running = checking.untracked())
        checking = Progress{running->done + 1, running->total};
    checkingWords.mutate([&](std::set<std::string>& keys) { keys.erase(job.row + "|" + job.word); });
    if (!check)
        return;
    // The row or the word may have gone since the job was planned, and then the answer is dropped.
    const std::optional<Row> found = row(job.row);
    if (!found || std::none_of(found->candidates.begin(), found->candidates.end(),
                               [&](const Candidate& one) { return one.id() == job.word; }))
        return;
    changeRow(job.row, [&](Row& changed) {
        for (Candidate& candidate : changed.candidates)
            if (candidate.id() == job.word) {
                candidate.checks[job.market.store] = *check;
                break;
            }
    });
    // A new check can change the word's rank, for example from 1 to 0 when the store suggests it,
    // so the row is sorted again. In a row the user hasn't picked in, the selection moves to the
    // new front.
    changeRow(job.row, [](Row& changed) { changed = reordered(std::move(changed)); });
}

}  // namespace quorvel
