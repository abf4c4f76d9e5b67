/*
 * Holds what the proposer page shows for one app and language, and reads it from the database.
 * enter drops the state of the previous app, show reads the languages and the brief and picks a
 * tab, and load fills in the facts, the stored proposal and the quota for that tab. Reads run off
 * the main thread, so each checks on its return that its app, and for load its language, is still
 * shown. The phase is shared with propose: while a request runs for the shown app, settle parks
 * load's phase instead of replacing the request's.
 */
#include "QuorvelModels/Proposer/ProposerModel.h"

#include <algorithm>

#include "QuorvelCore/AI/DataTables+Proposal.h"
#include "QuorvelCore/AI/Proposer.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Database/AIQuotaStore.h"
#include "QuorvelCore/Database/AppBriefs.h"
#include "QuorvelCore/Database/ProposalStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/NextSteps/Proposer+Prepared.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Proposer.h"

namespace quorvel {

namespace {

// None both for no app and for an app without an id, so showsApp and enter treat the two alike.
std::optional<int64_t> idOf(const std::optional<TrackedApp>& app) {
    return app ? app->id : std::nullopt;
}

}  // namespace

// Given services win over the live ones, which need a runtime. With neither, the reading methods
// return early for want of a runtime.
ProposerModel::ProposerModel(std::optional<Runtime> runtime, std::optional<ProposerServices> given)
    : runtime_(std::move(runtime)) {
    if (given)
        services = std::move(*given);
    else if (runtime_)
        services = ProposerServices::live(*runtime_);
}

// Seen by callbacks that hold a weak pointer to the flag, such as the AI client's wait in propose,
// so that they leave the model alone.
ProposerModel::~ProposerModel() {
    *alive_ = false;
}

bool ProposerModel::showsApp(std::optional<int64_t> id) const {
    return idOf(app.untracked()) == id;
}

void ProposerModel::enter(const std::optional<TrackedApp>& next) {
    if (idOf(app.untracked()) != idOf(next))
        forget(next);
}

void ProposerModel::forget(const std::optional<TrackedApp>& next) {
    // Makes a read that show started for the earlier app stale. pending stays: prepare may have
    // recorded it for the very app being opened, and show drops it if not.
    ++showRun;
    preparing = Preparing::idle();
    prepareKey.reset();
    playAccount.reset();
    app = next;
    languages = {};
    selected = std::nullopt;
    pack = std::nullopt;
    proposal = std::nullopt;
    keepNote = std::nullopt;
    frozen = {};
    brief = std::nullopt;
    written = {};
    isReadingApp = next.has_value();
    if (askingNow && askingFor) {
        // A request goes on while the user looks around: back on its app the phase is asking
        // again, elsewhere it is idle. A phase parked by an earlier load is void, as its tab is
        // gone.
        phase = idOf(next) == std::optional<int64_t>(askingFor->id) ? Phase::asking() : Phase::idle();
        afterAsking.reset();
    } else {
        phase = Phase::idle();
    }
}

MainTask<void> ProposerModel::show(std::optional<TrackedApp> next, bool nextNotOut) {
    const bool sameApp = idOf(app.untracked()) == idOf(next);
    enter(next);
    if (!runtime_ || !next || !next->id)
        co_return;
    // Numbers this call. If the same app is shown again during the read, the count goes from, say,
    // 4 to 5 and the first call stops below, where the app's id alone would let it through.
    const int64_t run = ++showRun;
    const int64_t id = *next->id;
    if (pending && pending->draft.appID != id)
        pending.reset();
    notOut = nextNotOut;

    std::shared_ptr<QuorvelDatabase> db = runtime_->db;
    const Day today = runtime_->today();
    // The languages, and for an app not yet out its brief in those languages, in one read.
    struct Read {
        std::vector<ProposalLanguage> languages;
        std::optional<BriefRead> brief;
    };
    auto reading = offMain([db, app = *next, today, nextNotOut] {
        Read read;
        // A failed listing is logged and leaves the languages empty; the brief is still read, no
        // tab is selected, and load then returns at once.
        try {
            read.languages = ProposalLanguage::choices(*db, app, today);
        } catch (const CancellationError&) {
            throw;
        } catch (...) {
            logUnexpected("Listing languages");
        }
        if (nextNotOut)
            read.brief = briefOf(*db, *app.id, read.languages);
        return read;
    });
    Read read = co_await reading;
    if (showRun != run || !showsApp(id))
        co_return;
    languages = std::move(read.languages);
    if (read.brief) {
        brief = std::move(read.brief->brief);
        written = std::move(read.brief->written);
    }
    const std::vector<ProposalLanguage>& offered = languages.untracked();
    auto offers = [&](const ProposalLanguage& language) {
        return std::find(offered.begin(), offered.end(), language) != offered.end();
    };
    const std::optional<ProposalLanguage>& tab = selected.untracked();
    // The open tab survives only for the same app and while it is still offered; otherwise the
    // first language is taken, or none from an empty list. A pending draft's language, if offered,
    // then overrides the choice.
    if (!(sameApp && tab && offers(*tab)))
        selected = offered.empty() ? std::nullopt : std::optional(offered.front());
    if (pending && pending->draft.appID == id && offers(pending->draft.language))
        selected = pending->draft.language;
    // Read: the page shows its tabs while the tab's facts load.
    isReadingApp = false;
    co_await load();
}

// Called off the main thread. written collects the locales that have a stored proposal; a failure
// is logged and gives an empty result, so the rest of the caller's read still counts.
ProposerModel::BriefRead ProposerModel::briefOf(const QuorvelDatabase& db, int64_t appID,
                                                const std::vector<ProposalLanguage>& languages) {
    try {
        BriefRead read{AppBriefs::brief(db, appID), {}};
        for (const ProposalLanguage& language : languages)
            if (ProposalStore::latest(db, appID, language.locale))
                read.written.insert(language.locale);
        return read;
    } catch (const CancellationError&) {
        throw;
    } catch (...) {
        logUnexpected("The app's brief");
        return BriefRead{};
    }
}

MainTask<void> ProposerModel::readBrief() {
    const std::optional<int64_t> id = idOf(app.untracked());
    if (!runtime_ || !id)
        co_return;
    std::shared_ptr<QuorvelDatabase> db = runtime_->db;
    auto reading = offMain(
        [db, appID = *id, languages = languages.untracked()] { return briefOf(*db, appID, languages); });
    BriefRead read = co_await reading;
    if (!showsApp(id))
        co_return;
    brief = std::move(read.brief);
    written = std::move(read.written);
}

void ProposerModel::settle(Phase next) {
    const std::optional<int64_t> shown = idOf(app.untracked());
    const std::optional<int64_t> asked = askingFor ? std::optional(askingFor->id) : std::nullopt;
    // While a request runs for the shown app its asking phase stays. Loading, then idle or a
    // failure, go to afterAsking one after the other, and propose finds the last of them.
    if (askingNow && asked == shown)
        afterAsking = std::move(next);
    else
        phase = std::move(next);
}

MainTask<void> ProposerModel::load() {
    const std::optional<TrackedApp> shown = app.untracked();
    const std::optional<ProposalLanguage> language = selected.untracked();
    if (!runtime_ || !shown || !shown->id || !language)
        co_return;
    const int64_t id = *shown->id;
    settle(Phase::loading());

    std::shared_ptr<QuorvelDatabase> db = runtime_->db;
    const Day today = runtime_->today();
    struct Read {
        FactsPack pack;
        std::optional<Proposal> stored;
        std::optional<AIQuota> quota;
    };
    std::optional<Read> read;
    std::exception_ptr error;
    try {
        auto readingFacts = offMain(
            [db, build = services.pack, app = *shown, language = *language, today, now = runtime_->now()] {
                FactsPack built = build(*db, app, language, today);
                std::optional<Proposal> stored = ProposalStore::latest(*db, *app.id, language.locale);
                return Read{std::move(built), std::move(stored), AIQuotaStore::remembered(*db, now)};
            });
        read = co_await readingFacts;
    } catch (const CancellationError&) {
        throw;
    } catch (...) {
        logUnexpected("The listing proposer's facts");
        error = std::current_exception();
    }
    // Checked before the error, so that a tab left behind cannot put its failure on the new one.
    const bool stillShown = selected.untracked() == language && showsApp(id);
    if (!stillShown)
        co_return;
    if (error) {
        settle(Phase::failed(Strings::Proposer::readFailed(Strings::Errors::plain(error))));
        co_return;
    }
    FactsPack adjusted = std::move(read->pack);
    std::optional<Proposal> stored = std::move(read->stored);
    if (notOut.untracked()) {
        const std::optional<AppBrief>& known = brief.untracked();
        adjusted.brief = known ? known->text : std::string();
    }
    // When the build gives no live keywords, those in the stored proposal's facts fill the gap and
    // count as known. Keywords the build did give are kept.
    if (!adjusted.live.values.contains(ListingSlot::keywords) && stored) {
        auto found = stored->facts.live.values.find(ListingSlot::keywords);
        if (found != stored->facts.live.values.end()) {
            adjusted.live.values[ListingSlot::keywords] = found->second;
            adjusted.keywordsKnown = true;
        }
    }
    pack = adjusted;
    proposal = stored;
    // The prepared draft is shown over the stored proposal if one can be made from it. pending is
    // kept, so loading the tab again builds it anew until propose, another tab or another app
    // drops it.
    if (pending && pending->draft.language == *language && pending->draft.appID == id) {
        if (std::optional<Proposal> made =
                Proposer::prepared(pending->draft, pending->step, adjusted, *shown, runtime_->now()))
            proposal = std::move(made);
    }
    quota = read->quota;
    settle(Phase::idle());
}

MainTask<void> ProposerModel::select(ProposalLanguage language) {
    if (selected.untracked() == language)
        co_return;
    // A plan waiting for confirmation belongs to the tab being left, so it goes together with its
    // credentials.
    preparing = Preparing::idle();
    prepareKey.reset();
    playAccount.reset();
    if (pending && !(pending->draft.language == language))
        pending.reset();
    selected = language;
    keepNote = std::nullopt;
    co_await load();
}

// False while the proposal or the facts are missing. Otherwise the facts the proposal was made
// from are compared with the current ones by their measuresHash alone.
bool ProposerModel::isStale() const {
    const std::optional<Proposal>& shown = proposal.get();
    const std::optional<FactsPack>& facts = pack.get();
    return shown && facts && shown->facts.measuresHash() != facts->measuresHash();
}

std::optional<DataTable> ProposerModel::table() const {
    const std::optional<Proposal>& shown = proposal.get();
    if (!shown)
        return std::nullopt;
    return DataTables::proposal(*shown);
}

// Freezing a slot twice, or releasing one that is not frozen, leaves the set as it was. A running
// request keeps the set it copied at its start, so a change here counts from the next one.
void ProposerModel::freeze(ListingSlot slot, bool on) {
    frozen.mutate([&](std::set<ListingSlot>& slots) {
        if (on)
            slots.insert(slot);
        else
            slots.erase(slot);
    });
}

}  // namespace quorvel
