/*
 * Holds the sheet's user actions: asking the AI for local words, using one word or all the
 * suggested ones, keeping a phrase as written, and adding a word of one's own. They are coroutines
 * that take the model by shared_ptr, run the database or AI work off the main thread and change
 * the rows once they resume. The set working marks the rows that use and keep are writing,
 * askingNow stops a second request, and ask and addOwn end by handing new words to checkPending.
 */
#include <algorithm>
#include <set>

#include "QuorvelCore/AI/AIError.h"
#include "QuorvelCore/AI/AIFailure.h"
#include "QuorvelCore/AI/AINotConnected.h"
#include "QuorvelCore/AI/ProposalAI.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Base/VisibleText.h"
#include "QuorvelCore/Database/AIQuotaStore.h"
#include "QuorvelCore/Database/LocalWordStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/LocalWords/LocalWordPair.h"
#include "QuorvelCore/LocalWords/LocalWords+Pairs.h"
#include "QuorvelCore/LocalWords/LocalWords+Text.h"
#include "QuorvelCore/LocalWords/LocalWordsAgent.h"
#include "QuorvelCore/Strings/AIService.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/LocalWords.h"
#include "QuorvelCore/Strings/Notes.h"
#include "QuorvelModels/LocalWords/LocalWordsModel.h"

namespace quorvel {

namespace {

using Kind = LocalWordsModel::Row::State::Kind;

// An open row that no use or keep is writing.
bool actionable(const std::optional<LocalWordsModel::Row>& row, const LocalWordsModel& model) {
    return row && row->isOpen() && !model.working.untracked().contains(row->id);
}

}  // namespace

// Goes from rows back to needs: collects the phrase ids of the rows still notAsked, then pairs the
// needs whose phrase has one of them. A row with phrases 4 and 9 on two stores brings in both
// needs. Rows that are proposed or came back with nothing are left out, so asking again covers
// only what is new.
std::vector<LocalWordPair> LocalWordsModel::toAsk() const {
    std::set<int64_t> ids;
    for (const Row& row : rows.get())
        if (row.state.kind == Kind::notAsked)
            for (int64_t id : row.phraseIDs())
                ids.insert(id);
    std::vector<LocalWordNeed> asked;
    for (const LocalWordNeed& need : needs)
        if (need.phrase.id && ids.contains(*need.phrase.id))
            asked.push_back(need);
    return LocalWords::pairs(asked);
}

// Tests services, askingNow and the pair list before it changes any state, so a needless call
// leaves the phase alone. No co_await lies between the test of askingNow and its setting, so two
// calls on the main thread can't both get through.
MainTask<void> LocalWordsModel::ask(std::shared_ptr<LocalWordsModel> model) {
    if (!model->services || model->askingNow)
        co_return;
    std::vector<LocalWordPair> pairs = model->toAsk();
    if (pairs.empty())
        co_return;

    std::shared_ptr<ProposalAI> ai;
    try {
        MainQueue* queue = MainQueue::current();
        const std::weak_ptr<LocalWordsModel> weak = model;
        // The wait callback holds the model weakly and changes it only from a block posted to the
        // queue taken here. With no current main queue the note is simply not shown.
        ai = model->services->agent([queue, weak](double) {
            if (!queue)
                return;
            queue->post([weak] {
                if (const std::shared_ptr<LocalWordsModel> self = weak.lock())
                    self->waitNote = Strings::AIService::warmingUp();
            });
        });
    } catch (const AIError& failure) {
        // An AIError's message is shown as it stands, while the other failures are wrapped in
        // askFailed. Since askingNow isn't set yet, these early returns have nothing to undo.
        model->phase = Phase::failed(failure.message());
        co_return;
    } catch (const AINotConnected& missing) {
        model->phase = Phase::failed(Strings::LocalWords::askFailed(missing.message()));
        co_return;
    } catch (const CancellationError&) {
        throw;
    } catch (const std::exception&) {
        logUnexpected("the AI client for local words");
        model->phase =
            Phase::failed(Strings::LocalWords::askFailed(Strings::Errors::plain(std::current_exception())));
        co_return;
    }

    model->askingNow = true;
    model->phase = Phase::asking();
    model->problem = std::nullopt;
    // However the request ends, a cancellation included, it no longer runs.
    struct Ended {
        // A plain reference is enough, because the coroutine's model parameter outlives its
        // locals.
        LocalWordsModel& model;
        ~Ended() {
            model.askingNow = false;
            model.waitNote = std::nullopt;
        }
    } ended{*model};
    const Day today = model->services->today();
    const std::shared_ptr<QuorvelDatabase> db = model->services->db;
    const std::vector<TrackedApp> apps = model->apps;

    std::exception_ptr failure;
    std::map<int64_t, LocalWordRecord> records;
    try {
        // The agent's result isn't handed back here: the records read from the database two steps
        // later carry it, so that read has to come after the request.
        auto asking = offMain([pairs = std::move(pairs), apps, ai, db, today] {
            LocalWordsAgent::ask(pairs, apps, *ai, *db, today);
        });
        co_await asking;
        auto remembering = offMain([db] { return AIQuotaStore::remembered(*db, now()); });
        model->quota = co_await remembering;
        auto reading = offMain([db] { return LocalWordStore::localWordRecords(*db); });
        records = co_await reading;
    } catch (const CancellationError&) {
        throw;
    } catch (const std::exception&) {
        // C++ allows no co_await inside a catch handler, so the exception is carried out of the
        // block and judged below.
        failure = std::current_exception();
    }
    if (failure) {
        const bool isAI = AIFailure::error(failure).has_value();
        if (!isAI)
            logUnexpected("asking for local words", failure);
        // The failure's text and the quota the service left are read off the main thread, as in the proposer.
        auto judging = offMain([db, failure, isAI] {
            std::string text = AIFailure::text(failure, *db, Strings::LocalWords::askFailed);
            return std::pair(std::move(text), isAI ? AIQuotaStore::remembered(*db, now()) : std::nullopt);
        });
        const std::pair<std::string, std::optional<AIQuota>> judged = co_await judging;
        model->phase = Phase::failed(judged.first);
        // For a failure of another kind judged.second is empty, and assigning it would wipe the
        // quota already shown.
        if (isAI)
            model->quota = judged.second;
        co_return;
    }
    // A row that was used or kept while the request ran is no longer open, and apply passes it
    // over.
    model->apply(records);
    model->phase = Phase::ready();
    co_await checkPending(model);
}

// Writes the row's chosen word for all its phrase ids. The id is taken by value because the
// coroutine can outlive the caller's string. The mark in working is set before the first co_await,
// so a second use or keep of the same row returns early, and each way out after that erases it.
MainTask<void> LocalWordsModel::use(std::shared_ptr<LocalWordsModel> model, std::string id) {
    if (!model->services)
        co_return;
    const std::optional<Row> found = model->row(id);
    if (!actionable(found, *model) || !found->choice())
        co_return;
    model->working.mutate([&](std::set<std::string>& ids) { ids.insert(id); });
    // The word is copied now because the selection may change while the write runs, and the row
    // must be marked with the word that was written.
    const std::string word = found->choice()->text;
    const std::vector<int64_t> phraseIDs = found->phraseIDs();
    const Day today = model->services->today();
    const std::shared_ptr<QuorvelDatabase> db = model->services->db;
    try {
        auto writing =
            offMain([word, phraseIDs, today, db] { return LocalWords::use(phraseIDs, word, today, *db); });
        const std::vector<int64_t> made = co_await writing;
        // An empty result leaves the row open. usedCount rises only when ids came back and the row
        // was changed; localWordsClosed reads it for its notice and the import.
        if (!made.empty() &&
            model->changeRow(id, [&](Row& row) { row.state = Row::State::used(word, today); })) {
            model->usedCount = model->usedCount.untracked() + 1;
            model->problem = std::nullopt;
        }
    } catch (const CancellationError&) {
        model->working.mutate([&](std::set<std::string>& ids) { ids.erase(id); });
        throw;
    } catch (const std::exception& error) {
        logUnexpected("putting a local word to use");
        model->problem = Strings::LocalWords::useFailed(Strings::Errors::plain(error));
    }
    model->working.mutate([&](std::set<std::string>& ids) { ids.erase(id); });
}

// Works through a copy of the rows one at a time, since use changes the live ones while the loop
// waits. The suggested word is selected first because use writes the selected one. An ordinary
// failure ends up in problem inside use, so one failed row doesn't stop the next.
MainTask<void> LocalWordsModel::useAllSuggested(std::shared_ptr<LocalWordsModel> model) {
    if (model->usingAll.untracked())
        co_return;
    model->usingAll = true;
    const std::vector<Row> copy = model->rows.untracked();
    for (const Row& row : copy) {
        if (!row.isOpen())
            continue;
        const std::optional<Candidate> word = row.suggested();
        if (!word)
            continue;
        model->select(word->id(), row.id);
        co_await use(model, row.id);
    }
    model->usingAll = false;
}

// Marks the row in working as use does, but needs no candidate, so a row that is still notAsked
// can be kept as well. The reason stays empty here; apply fills it in when it comes from a stored
// record.
MainTask<void> LocalWordsModel::keep(std::shared_ptr<LocalWordsModel> model, std::string id) {
    if (!model->services)
        co_return;
    const std::optional<Row> found = model->row(id);
    if (!actionable(found, *model))
        co_return;
    model->working.mutate([&](std::set<std::string>& ids) { ids.insert(id); });
    const std::vector<int64_t> phraseIDs = found->phraseIDs();
    const std::shared_ptr<QuorvelDatabase> db = model->services->db;
    try {
        auto writing = offMain([phraseIDs, db] { LocalWords::keep(phraseIDs, *db); });
        co_await writing;
        model->changeRow(id, [](Row& row) { row.state = Row::State::kept(""); });
        model->problem = std::nullopt;
    } catch (const CancellationError&) {
        model->working.mutate([&](std::set<std::string>& ids) { ids.erase(id); });
        throw;
    } catch (const std::exception& error) {
        logUnexpected("keeping a keyword as written");
        model->problem = Strings::LocalWords::notKept(Strings::Errors::plain(error));
    }
    model->working.mutate([&](std::set<std::string>& ids) { ids.erase(id); });
}

// Takes the draft typed for the row. The draft is emptied only after the write went through, so a
// refused or failed word stays in the field to be corrected.
MainTask<void> LocalWordsModel::addOwn(std::shared_ptr<LocalWordsModel> model, std::string id) {
    if (!model->services)
        co_return;
    const std::optional<Row> found = model->row(id);
    if (!found || !found->isOpen())
        co_return;
    const std::map<std::string, std::string>& drafts = model->drafts.untracked();
    const auto draft = drafts.find(id);
    const std::string word = LocalWords::typed(draft == drafts.end() ? std::string() : draft->second);
    if (word.empty())
        co_return;
    // The word is tracked, shown and searched as typed: nothing in it may hide or reorder it.
    if (!VisibleText::isLine(word)) {
        model->problem = Strings::LocalWords::notKept(Strings::Notes::hiddenCharacter());
        co_return;
    }
    const std::vector<int64_t> phraseIDs = found->phraseIDs();
    const std::shared_ptr<QuorvelDatabase> db = model->services->db;
    bool added = false;
    try {
        auto writing = offMain([word, phraseIDs, db] { return LocalWords::addOwn(word, phraseIDs, *db); });
        added = co_await writing;
    } catch (const CancellationError&) {
        throw;
    } catch (const std::exception& error) {
        logUnexpected("adding an own local word");
        model->problem = Strings::LocalWords::notKept(Strings::Errors::plain(error));
        co_return;
    }
    if (!added) {
        model->problem = Strings::LocalWords::alreadyTracked();
        co_return;
    }
    model->problem = std::nullopt;
    model->drafts.mutate([&](std::map<std::string, std::string>& all) { all[id] = ""; });
    const std::string key = LocalWords::key(word);
    // A word already listed under the same key isn't added twice; the existing candidate is
    // selected instead. The row becomes proposed even from notAsked, so toAsk no longer includes
    // it.
    const bool there = model->changeRow(id, [&](Row& row) {
        if (std::none_of(row.candidates.begin(), row.candidates.end(),
                         [&](const Candidate& candidate) { return candidate.id() == key; }))
            row.candidates.push_back(Candidate{word, LocalCandidate::Source::you, {}});
        row.state = Row::State::proposed();
    });
    if (!there)
        co_return;
    // Selecting also marks the row as picked, so the sorting after each store answer keeps this
    // word selected even if it ends up last.
    model->select(key, id);
    co_await checkPending(model);
}

}  // namespace quorvel
