/*
 * Asks the AI service for a listing proposal for the shown app and leaves the result, or the
 * reason there is none, on the model. One coroutine does it all: checks that return early, the AI
 * client, the facts gathered off the main thread, the run itself, then the saving. The user may
 * move to another app or language at each wait, so the app asked about is copied at the start and
 * results are compared with what is shown before they reach the page. One request runs at a time,
 * marked by askingNow and askingFor, which forget and settle also read.
 */
#include <algorithm>
#include <cctype>

#include "QuorvelCore/AI/AIFailure.h"
#include "QuorvelCore/AI/AINotConnected.h"
#include "QuorvelCore/AI/ProposalAI.h"
#include "QuorvelCore/AI/Proposer.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Database/AIQuotaStore.h"
#include "QuorvelCore/Database/ProposalStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Runtime/ProposalAIs.h"
#include "QuorvelCore/Search/Demand.h"
#include "QuorvelCore/Search/PopularityEstimates.h"
#include "QuorvelCore/Search/SearchService.h"
#include "QuorvelCore/Strings/AIService.h"
#include "QuorvelCore/Strings/Coherence.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Onboarding.h"
#include "QuorvelCore/Strings/Plan.h"
#include "QuorvelCore/Strings/Proposer.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelModels/Proposer/ProposerModel.h"

namespace quorvel {

namespace {

// The most popularity estimates one proposal asks the store for.
constexpr int64_t estimatesAsked = 30;

// An empty text counts as blank, since all_of holds on an empty range. The parameter is unsigned
// because isspace is undefined for negative values, which the bytes of UTF-8 letters can be as
// plain char.
bool blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

// An app no longer shown gets its failure through fail, with its name in the text, because phase
// belongs to whichever app the page shows now.
void ProposerModel::failed(const std::string& text, const TrackedApp& asked) {
    if (showsApp(asked.id))
        phase = Phase::failed(text);
    else
        fail(Strings::Coherence::aboutApp(asked.displayName(), text));
}

MainTask<void> ProposerModel::propose(bool again) {
    const std::optional<TrackedApp> shown = app.untracked();
    if (!runtime_ || !shown || !shown->id || !pack.untracked() ||
        phase.untracked().kind == Phase::Kind::loading)
        co_return;
    const TrackedApp asked = *shown;
    const int64_t id = *asked.id;
    // A request under way blocks another one. On the app it concerns nothing changes; on another
    // app the phase names the app being waited for.
    if (askingNow) {
        if (askingFor && askingFor->id != id)
            phase = Phase::failed(Strings::Coherence::proposalUnderWay(askingFor->name));
        co_return;
    }
    if (notOut.untracked()) {
        const std::optional<AppBrief>& known = brief.untracked();
        if (!known || blank(known->text)) {
            phase = Phase::failed(Strings::Plan::needsBrief());
            co_return;
        }
    }
    // From here the prepared draft is given up, so a later load shows the stored proposal instead
    // of rebuilding the draft over it.
    pending.reset();
    if (!again && proposal.untracked() &&
        Proposer::reusable(*proposal.untracked(), *pack.untracked(), ProposalAIs::source))
        co_return;

    std::shared_ptr<ProposalAI> ai;
    try {
        std::weak_ptr<bool> alive = alive_;
        MainQueue* queue = MainQueue::current();
        // The callback touches the model only on the main queue, and only after finding alive_
        // still true there, as the destructor clears it.
        ai = services.ai([this, alive, queue](double) {
            if (!queue)
                return;
            // This lambda captures nothing and takes its values as parameters: a coroutine keeps
            // its parameters in its own frame, while captures would die with the temporary lambda,
            // perhaps before the body runs.
            startOnMain(*queue, [](ProposerModel* model, std::weak_ptr<bool> alive) -> MainTask<void> {
                std::shared_ptr<bool> living = alive.lock();
                if (living && *living)
                    model->waitNote = Strings::AIService::warmingUp();
                co_return;
            }(this, alive));
        });
    } catch (const AIError& failure) {
        phase = Phase::failed(failure.message());
        co_return;
    } catch (const AINotConnected& missing) {
        // Said before anything is gathered or shown as under way, as a failed ask would say it.
        phase = Phase::failed(Strings::Proposer::failed(missing.message()));
        co_return;
    } catch (const CancellationError&) {
        throw;
    } catch (...) {
        logUnexpected("The AI client");
        phase = Phase::failed(Strings::Proposer::failed(Strings::Errors::plain(std::current_exception())));
        co_return;
    }

    phase = Phase::asking();
    // Set only once the client exists, so the returns above leave no request marked as running.
    // There is no wait between the askingNow check and this line, so two calls on the main thread
    // cannot both pass it.
    askingNow = true;
    askingFor = Asked{id, asked.displayName()};
    afterAsking.reset();
    // However the request ends, a cancellation included, it is no longer running.
    struct Ended {
        ProposerModel& model;
        ~Ended() {
            model.waitNote = std::nullopt;
            model.askingNow = false;
            model.askingFor.reset();
        }
    } ended{*this};
    // Copied before the first wait, since forget empties frozen and pack when the user opens
    // another app.
    const std::set<ListingSlot> frozenNow = frozen.untracked();
    FactsPack copy = *pack.untracked();
    std::shared_ptr<QuorvelDatabase> db = runtime_->db;

    // Offline, the keyword field, the stores' suggestions and the agent would each fail in turn after
    // their retries: the connectivity probe tells at once.
    if (services.online) {
        auto probing = offMain([online = services.online] { return online(); });
        if (!co_await probing) {
            failed(AIError::offline().message(), asked);
            co_return;
        }
    }
    if (asked.store != Store::googlePlay && !asked.isDraft()) {
        auto readingKeywords =
            offMain([keep = services.keepWords, asked, locale = copy.locale] { return keep(asked, locale); });
        KeepWords read = co_await readingKeywords;
        copy.keep = read.words;
        // Live keywords win, and a draft is set beside them only when it differs: with live "a,b"
        // a draft of "a,b" is left out, while "a,c" is carried along.
        if (read.liveKeywords) {
            copy.live.values[ListingSlot::keywords] = *read.liveKeywords;
            copy.keywordsKnown = true;
            if (read.draftKeywords && read.draftKeywords != read.liveKeywords)
                copy.draftKeywords = read.draftKeywords;
        } else if (read.draftKeywords) {
            copy.draftKeywords = read.draftKeywords;
        }
        if (showsApp(id)) {
            keepNote = read.note;
            pack = copy;
        }
    }
    // The store's suggestions and the popularity estimates of the app's words, then the description's
    // facts, asked as a person waits for them; the wait says so.
    const std::vector<std::string> countries = copy.markets.value_or(std::vector<std::string>{copy.country});
    auto gathering = offMain([search = services.search, description = services.description, db, copy, asked,
                              countries, today = runtime_->today(), now = runtime_->now()]() mutable {
        Fetcher::interactive.withValue(true, [&] {
            Demand::apply(Demand::gather(*db, asked, countries, search.get(), today, now), copy);
            PopularityEstimates::fill(copy, asked, db, search, today, now, estimatesAsked);
            if (!asked.isDraft() && description)
                description(copy, asked);
        });
        return copy;
    });
    if (showsApp(id))
        waitNote = Strings::Onboarding::storesAnswering();
    copy = co_await gathering;
    waitNote = std::nullopt;
    if (showsApp(id))
        pack = copy;

    std::vector<ListingSlot> sent;
    // A frozen slot is sent only if it has a live value to hold to: with keywords frozen but no
    // live keywords known, the slot is left out. Walking slotsFor keeps the store's order and
    // skips slots the store does not list.
    for (ListingSlot slot : slotsFor(copy.store))
        if (frozenNow.contains(slot) && copy.live.values.contains(slot))
            sent.push_back(slot);
    copy.frozen = sent.empty() ? std::nullopt : std::optional(sent);

    std::optional<Proposal> made;
    std::optional<std::string> note;
    // Carried out of the handler because co_await is not allowed inside a catch block, and the
    // failure branch below has to wait.
    std::exception_ptr error;
    const Instant now = runtime_->now();
    try {
        auto asking = offMain([copy, asked, ai, now] { return Proposer::run(copy, asked, *ai, now); });
        made = co_await asking;
    } catch (const CancellationError&) {
        throw;
    } catch (const AIError&) {
        error = std::current_exception();  // the service's own failure, told to the user
    } catch (...) {
        logUnexpected("The AI proposal");
        error = std::current_exception();
    }

    if (made) {
        auto remembering =
            offMain([db, now = runtime_->now()] { return AIQuotaStore::remembered(*db, now); });
        quota = co_await remembering;
        try {
            // The job saves a copy, so a failed save leaves made as the AI returned it: the
            // proposal can still be shown, with the note in the phase.
            auto saving = offMain([db, unsaved = *made] { return ProposalStore::save(*db, unsaved); });
            made = co_await saving;
        } catch (const CancellationError&) {
            throw;
        } catch (...) {
            logUnexpected("Keeping the proposal");
            note = Strings::Proposer::notKept(Strings::Errors::plain(std::current_exception()));
        }
        const std::optional<ProposalLanguage>& tab = selected.untracked();
        if (showsApp(id) && tab && tab->locale == made->locale) {
            proposal = *made;
            if (note) {
                phase = Phase::failed(*note);
            } else {
                std::set<std::string> locales = written.untracked();
                locales.insert(made->locale);
                written = std::move(locales);
                phase = Phase::idle();
            }
        } else if (showsApp(id)) {
            // Another tab of the same app is open. Its load left its phase in afterAsking through
            // settle, and that phase now takes over from asking.
            phase = afterAsking.value_or(Phase::idle());
        } else if (note) {
            fail(Strings::Coherence::aboutApp(asked.displayName(), *note));
        }
    } else {
        auto judging = offMain([db, error, now = runtime_->now()] {
            std::string text = AIFailure::text(error, *db, Strings::Proposer::failed);
            return std::pair(std::move(text), AIQuotaStore::remembered(*db, now));
        });
        const std::pair<std::string, std::optional<AIQuota>> judged = co_await judging;
        failed(judged.first, asked);
        quota = judged.second;
    }
}

}  // namespace quorvel
