/*
 * Carries a proposal into the store's console in two steps: reading a plan of changes, then
 * writing it once the user confirms. askPrepare and confirmPrepare serve App Store Connect and
 * hand Google Play over to their own pair of methods. The credentials found while planning wait in
 * prepareKey or playAccount until the confirmation takes them. Console calls run off the main
 * thread, so a plan is checked against the shown app and proposal before it can be confirmed.
 * prepare is separate: it hands a next step's draft to load through pending.
 */
#include <algorithm>
#include <exception>
#include <string_view>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Joined.h"
#include "QuorvelCore/Database/ProposalStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/DeveloperAccounts/ASCError.h"
#include "QuorvelCore/GooglePlay/PlayError.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Listing.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Strings/PlayConsole.h"
#include "QuorvelCore/Strings/Proposer.h"
#include "QuorvelModels/Proposer/ProposerModel.h"

namespace quorvel {

namespace {

// What a console's failure says: its own message, else the plain text. A write that stopped part way
// also names the planned fields it left unwritten.
std::string consoleFailure(const std::exception_ptr& error, const std::vector<ListingChange>& planned = {}) {
    try {
        std::rethrow_exception(error);
    } catch (const ASCError& failure) {
        if (failure.kind() != ASCError::Kind::partlyWritten)
            return failure.message();
        // The failure's fields are the ones already written, so what is left is the plan without
        // them: planned A, B and C with A in fields gives B and C. A caller that passes no plan
        // gets the plain message.
        std::vector<std::string> left;
        for (const ListingChange& change : planned)
            if (std::find(failure.fields().begin(), failure.fields().end(), change.slot) ==
                failure.fields().end())
                left.push_back(label(change.slot));
        if (left.empty())
            return failure.message();
        return failure.message() + " " + Strings::Proposer::notWritten(joined(left));
    } catch (const PlayError& failure) {
        return failure.message();
    } catch (...) {
        return Strings::Errors::plain(error);
    }
}

// The failure being handled, to be told to the user: a console's own as it is, any other logged
// under `where` first.
std::exception_ptr consoleError(std::string_view where) {
    try {
        // A bare throw rethrows the exception being handled, so this may be called only from a
        // catch block; elsewhere it ends the program. Once the inner handlers are left,
        // current_exception means the caller's exception again.
        throw;
    } catch (const ASCError&) {
    } catch (const PlayError&) {
    } catch (...) {
        logUnexpected(where);
    }
    return std::current_exception();
}

bool sameProposal(const std::optional<Proposal>& shown, const Proposal& planned) {
    return shown && shown->id == planned.id;
}

}  // namespace

// Drops a state that arrives after the user has moved to another app; forget has set preparing to
// idle by then.
void ProposerModel::prepared(Preparing state, const TrackedApp& planned) {
    if (showsApp(planned.id))
        preparing = std::move(state);
}

MainTask<void> ProposerModel::askPrepare() {
    const std::optional<TrackedApp> shown = app.untracked();
    const std::optional<Proposal> planned = proposal.untracked();
    if (!runtime_ || !shown || !planned || !planned->isPreparable() || preparing.untracked().isBusy())
        co_return;
    if (shown->store == Store::googlePlay) {
        co_await askPreparePlay(*planned, *shown);
        co_return;
    }
    preparing = Preparing::reading();
    std::optional<ASCCredentials> key;
    std::optional<AppStoreConnectClient::PreparePlan> plan;
    std::exception_ptr error;
    try {
        auto findingKey = offMain([find = services.appStoreKey, app = *shown] { return find(app); });
        key = co_await findingKey;
        // Without a key no plan is asked for and plan stays empty, which is why the checks below
        // look at error and key before anything reads plan.
        if (key) {
            auto planning = offMain([make = services.appStorePlan, key = *key, planned = *planned,
                                     appID = shown->storeID] { return make(key, planned, appID); });
            plan = co_await planning;
        }
    } catch (const CancellationError&) {
        throw;
    } catch (...) {
        error = consoleError("Planning the App Store Connect write");
    }
    if (error) {
        prepared(Preparing::failed(consoleFailure(error)), *shown);
        co_return;
    }
    if (!key) {
        prepared(Preparing::failed(Strings::Proposer::connectAppStoreFirst()), *shown);
        co_return;
    }
    // A plan describes one proposal. If another is shown by now, confirming would write texts the
    // user does not see, so the state returns to idle.
    if (!sameProposal(proposal.untracked(), *planned)) {
        prepared(Preparing::idle(), *shown);
        co_return;
    }
    if (!showsApp(shown->id))
        co_return;
    // The key is kept only with a plan for the app still shown, and confirmPrepare does not write
    // without it. A plan with no changes goes straight to done, with nothing to confirm.
    prepareKey = key;
    preparing = plan->changes.empty() ? Preparing::done(Strings::Proposer::alreadyThere(plan->versionString))
                                      : Preparing::confirming(*plan);
}

// Takes its arguments by value: a coroutine keeps such parameters across its waits, whatever
// happens to the model meanwhile.
MainTask<void> ProposerModel::askPreparePlay(Proposal planned, TrackedApp shown) {
    preparing = Preparing::reading();
    std::optional<PlayServiceAccount> account;
    try {
        auto loadingAccount = offMain([load = services.playAccount] { return load(); });
        account = co_await loadingAccount;
    } catch (const CancellationError&) {
        throw;
    } catch (...) {
        logUnexpected("The Google Play service account");
        preparing = Preparing::failed(Strings::Errors::plain(std::current_exception()));
        co_return;
    }
    if (!account) {
        preparing = Preparing::failed(Strings::Proposer::connectPlayFirst());
        co_return;
    }
    std::optional<GooglePlayPublisher::PlayPreparePlan> plan;
    std::exception_ptr error;
    try {
        auto planningPlay =
            offMain([make = services.playPlan, account = *account, planned, packageName = shown.storeID] {
                return make(account, planned, packageName);
            });
        plan = co_await planningPlay;
    } catch (const CancellationError&) {
        throw;
    } catch (...) {
        error = consoleError("Planning the Play Console write");
    }
    if (error) {
        prepared(Preparing::failed(consoleFailure(error)), shown);
        co_return;
    }
    if (!sameProposal(proposal.untracked(), planned)) {
        prepared(Preparing::idle(), shown);
        co_return;
    }
    if (!showsApp(shown.id))
        co_return;
    playAccount = account;
    preparing = plan->changes.empty() ? Preparing::done(Strings::PlayConsole::nothingToChange(plan->language))
                                      : Preparing::confirmingPlay(*plan);
}

MainTask<void> ProposerModel::confirmPrepare() {
    // A copy, because preparing is overwritten below while the plan is still needed.
    const Preparing waiting = preparing.untracked();
    if (waiting.kind == Preparing::Kind::confirmingPlay && waiting.playPlan && playAccount) {
        co_await confirmPreparePlay(*waiting.playPlan, *playAccount);
        co_return;
    }
    const std::optional<TrackedApp> shown = app.untracked();
    const std::optional<Proposal> written = proposal.untracked();
    if (waiting.kind != Preparing::Kind::confirming || !waiting.plan || !prepareKey || !shown || !written)
        co_return;
    // The state leaves confirming before the first wait, so a second confirmation writes nothing.
    preparing = Preparing::writing();
    const ASCCredentials key = *prepareKey;
    prepareKey.reset();
    std::optional<PrepareReport> report;
    std::exception_ptr error;
    try {
        auto writing =
            offMain([write = services.appStoreApply, key, plan = *waiting.plan] { return write(key, plan); });
        report = co_await writing;
    } catch (const CancellationError&) {
        throw;
    } catch (...) {
        error = consoleError("Writing to App Store Connect");
    }
    if (error) {
        // The planned changes go along so that a write that stopped part way can name what is
        // left.
        prepared(Preparing::failed(consoleFailure(error, waiting.plan->changes)), *shown);
        co_return;
    }
    std::string text = report->detail();
    // Only a saved proposal has a record to mark; for one without an id the report's text is shown
    // as it is.
    if (written->id) {
        MainTask<std::string> noting = notePrepared(text, *written->id);
        text = co_await std::move(noting);
    }
    prepared(Preparing::done(text), *shown);
}

MainTask<void> ProposerModel::confirmPreparePlay(GooglePlayPublisher::PlayPreparePlan plan,
                                                 PlayServiceAccount account) {
    const std::optional<TrackedApp> shown = app.untracked();
    const std::optional<Proposal> written = proposal.untracked();
    if (!shown || !written || !written->id)
        co_return;
    preparing = Preparing::writing();
    // The account arrived by value, so clearing the member leaves the one in use untouched, and a
    // second confirmation finds none.
    playAccount.reset();
    std::optional<PlayPrepareReport> report;
    std::exception_ptr error;
    try {
        auto writingPlay =
            offMain([write = services.playApply, account, plan] { return write(account, plan); });
        report = co_await writingPlay;
    } catch (const CancellationError&) {
        throw;
    } catch (...) {
        error = consoleError("Writing to the Play Console");
    }
    if (error) {
        prepared(Preparing::failed(consoleFailure(error)), *shown);
        co_return;
    }
    MainTask<std::string> noting = notePrepared(report->detail(), *written->id);
    const std::string text = co_await std::move(noting);
    prepared(Preparing::done(text), *shown);
}

// Returns the text to show. The console write is already done by now, so a mark that cannot be
// stored is added to the report's detail and not raised as an error.
MainTask<std::string> ProposerModel::notePrepared(std::string detail, int64_t proposalID) {
    if (!runtime_)
        co_return detail;
    const Instant now = runtime_->now();
    // Written off the main thread; the writer may wait behind the agent.
    auto writing = offMain([db = runtime_->db, proposalID, now, detail] {
        // The failure comes back as a value, a null pointer meaning success; a cancellation is
        // thrown on.
        try {
            ProposalStore::markPrepared(*db, proposalID, now, detail);
        } catch (const CancellationError&) {
            throw;
        } catch (...) {
            logUnexpected("Noting the prepared proposal");
            return std::current_exception();
        }
        return std::exception_ptr();
    });
    if (const std::exception_ptr failed = co_await writing)
        co_return detail + " " + Strings::Notice::saveFailed(Strings::Errors::plain(failed));
    const std::optional<Proposal>& shown = proposal.untracked();
    // The proposal in memory is updated only if it is still the one marked. It gets the bare
    // detail, as the store did; after a failed save the method has already returned.
    if (shown && shown->id == proposalID) {
        proposal.mutate([&](std::optional<Proposal>& value) { value->preparedAt = now; });
        proposal.mutate([&](std::optional<Proposal>& value) { value->preparedDetail = detail; });
    }
    co_return detail;
}

// Clearing both credentials with the state leaves confirmPrepare nothing to write with. A write
// already started holds its own copies and is not stopped here.
void ProposerModel::cancelPrepare() {
    preparing = Preparing::idle();
    prepareKey.reset();
    playAccount.reset();
}

void ProposerModel::prepare(const NextStep& step, const ProposalLanguage& language) {
    if (step.drafts.empty())
        return;
    // Starts from the first draft in case none has the wanted language: with drafts in English and
    // German, asking for French takes English. The check above guarantees that there is a first
    // one.
    const ListingDraft* chosen = &step.drafts.front();
    for (const ListingDraft& draft : step.drafts) {
        if (draft.language == language) {
            chosen = &draft;
            break;
        }
    }
    // Only recorded here: show selects the draft's language, and load turns the draft into a
    // proposal once that app and language are open.
    pending = Pending{step, *chosen};
    keepNote = std::nullopt;
}

}  // namespace quorvel
