// The niche model's app ideas: when the agent can be asked, the request with its waiting note and
// quota, and how its problems become texts.
#include <exception>
#include <utility>

#include "QuorvelCore/AI/AIError.h"
#include "QuorvelCore/AI/AIFailure.h"
#include "QuorvelCore/AI/AINotConnected.h"
#include "QuorvelCore/AI/ProposalAI.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Catalogue/NicheIdeas+Ask.h"
#include "QuorvelCore/Database/AIQuotaStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Strings/AIService.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/NicheScreen.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/Niche/NicheModel.h"

namespace quorvel {

// Gives the first reason that applies, in the order of the tests, or nothing when the agent can be
// asked. One opening is too few: the count must reach 2. A quota with 0 remaining and no known
// reset moment keeps blocking; with a reset at 10:00 it blocks at 9:59 but no longer at 10:00
// itself.
std::optional<std::string> NicheModel::ideasUnavailable() const {
    if (!services_.agent)
        return Strings::NicheScreen::noAgent();
    if (isRunning())
        return Strings::NicheScreen::afterTheRun();
    const std::optional<NicheFinder::Result>& shown = result.get();
    if (!shown || NicheIdeas::openings(shown->phrases).size() < 2)
        return Strings::NicheScreen::needsOpenings();
    // A spent quota blocks until its reset moment has passed.
    if (const std::optional<AIQuota>& known = quota.get();
        known && known->remaining == 0 && (!known->resetsAt || *known->resetsAt > services_.now()))
        return Strings::AIService::message(AIServiceError::quotaSpent(*known));
    return std::nullopt;
}

bool NicheModel::canSuggestIdeas() const {
    return !askingIdeas.get() && !ideasUnavailable();
}

// True only while the ideas shown belong to the run that suggestIdeas() last answered for. After
// an answer for run 7, opening run 5 gives false even if it has stored ideas, and going back to
// run 7 gives true again.
bool NicheModel::ideasAreFresh() const {
    const std::optional<NicheIdeas::Kept>& kept = ideas.get();
    return kept && freshIdeasRun_ == kept->runID;
}

MainTask<void> NicheModel::suggestIdeas() {
    // The last two tests overlap with ideasUnavailable(); they guard the dereference of the
    // reading and the call of the agent below.
    if (askingIdeas.untracked() || ideasUnavailable() || !result.untracked() || !services_.agent)
        co_return;
    // A copy held by the coroutine's frame, because the model may show another run while the
    // request is under way.
    const NicheFinder::Result reading = *result.untracked();
    const int64_t runID = reading.run.id;

    std::shared_ptr<ProposalAI> ai;
    try {
        // The client may call this from its own thread; the note is set on the main queue, and only
        // while the model lives.
        MainQueue* queue = MainQueue::current();
        // The weak pointer tells the posted note whether the model still exists; it is tested on
        // the main queue just before the model is touched, not when the client calls.
        const std::weak_ptr<int> life = life_;
        ai = services_.agent([this, queue, life](double) {
            if (!queue)
                return;
            queue->post([this, life] {
                if (!life.expired())
                    waitNote = Strings::AIService::warmingUp();
            });
        });
    } catch (const CancellationError&) {
        // The exits from this block come before askingIdeas is set, so they have no flag to take
        // back.
        throw;
    } catch (const AIError& error) {
        ideasProblem = error.message();
        co_return;
    } catch (const AINotConnected& missing) {
        ideasProblem = missing.message();
        co_return;
    } catch (...) {
        logUnexpected("making the AI client for niche ideas");
        ideasProblem = Strings::Errors::plain(std::current_exception());
        co_return;
    }

    // Nothing is awaited between the guard at the top and this line, so a second call on the main
    // queue finds the flag set and returns.
    askingIdeas = true;
    ideasProblem = std::nullopt;
    const std::shared_ptr<QuorvelDatabase> db = services_.db;
    const Instant now = services_.now();
    const UILanguage language = Strings::language();
    struct Answered {
        NicheIdeas::Outcome outcome;
        std::optional<AIQuota> quota;
    };
    std::optional<Answered> answered;
    std::exception_ptr failed;
    try {
        // Capturing by reference works because the frame stays suspended, with these locals alive,
        // until the work is over. The quota is read after the request, so it reflects what the
        // request left behind.
        answered = co_await offMain([&reading, &ai, &db, now, language] {
            NicheIdeas::Outcome outcome = NicheIdeas::ask(reading, *ai, *db, now, language);
            return Answered{std::move(outcome), AIQuotaStore::remembered(*db, now)};
        });
    } catch (const CancellationError&) {
        // Without this reset canSuggestIdeas() would stay false after a cancelled request.
        askingIdeas = false;
        waitNote = std::nullopt;
        throw;
    } catch (const AIError&) {
        // Kept for later since a coroutine cannot await inside a handler, and the AIError path
        // below has to read the database.
        failed = std::current_exception();
    } catch (...) {
        logUnexpected("asking for niche ideas");
        failed = std::current_exception();
    }

    if (answered) {
        // Set whichever run is shown by now, as the quota does not depend on the run.
        quota = answered->quota;
        const std::optional<NicheFinder::Result>& shown = result.untracked();
        // Ideas for a run no longer shown stay stored and come back with it.
        if (shown && shown->run.id == runID) {
            if (!answered->outcome.ideas.empty()) {
                ideas = NicheIdeas::Kept{runID, std::move(answered->outcome.ideas), now};
                freshIdeasRun_ = runID;
                // A counter changes with each arrival, even when the new ideas are for the same
                // run as the ones before.
                ideasArrival.mutate([](int64_t& n) { ++n; });
            } else {
                ideasProblem = Strings::NicheScreen::noIdeaKept();
            }
        }
    } else if (const std::optional<AIError> error = AIFailure::error(failed)) {
        const bool counted = error->mayHaveCounted();
        // A request that may have counted makes the remembered quota unreliable.
        quota = co_await offMain([&db, counted, now] {
            if (counted)
                AIQuotaStore::forget(*db);
            return AIQuotaStore::remembered(*db, now);
        });
        ideasProblem =
            counted ? error->message() + " " + Strings::AIService::mayHaveCounted() : error->message();
    } else {
        ideasProblem = Strings::Errors::plain(failed);
    }
    askingIdeas = false;
    waitNote = std::nullopt;
}

}  // namespace quorvel
