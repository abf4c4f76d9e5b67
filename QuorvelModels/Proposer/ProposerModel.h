#pragma once
// The listing proposer's model: for the app on screen, its listing languages, the tab in use, the
// facts pack and the proposal of that language, the work under way (a load, an AI ask, a write to
// a store console) and, for an app not out yet, its brief and the languages already written.
//
// One per server process, on the main thread. Reads and outside calls run off the main thread;
// their results are applied only while they still belong to what is on screen (the same app, the
// same tab, the same opening), else dropped without a message. Nothing is written to a store
// without confirmPrepare, and what it writes is the plan shown.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/AI/ProposalLanguage.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/Observation.h"
#include "QuorvelCore/NextSteps/ListingDraft.h"
#include "QuorvelCore/NextSteps/NextStep.h"
#include "QuorvelCore/Records/AI/AIQuota.h"
#include "QuorvelCore/Records/AI/Proposal.h"
#include "QuorvelCore/Records/Common/DataTable.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Onboarding/AppBrief.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelModels/Proposer/ProposerServices.h"

namespace quorvel {

class ProposerModel {
  public:
    struct Phase {
        enum class Kind { idle, loading, asking, failed };
        Kind kind = Kind::idle;
        std::string text{};  // of failed

        static Phase idle() { return {}; }
        static Phase loading() { return {Kind::loading, {}}; }
        static Phase asking() { return {Kind::asking, {}}; }
        static Phase failed(std::string text) { return {Kind::failed, std::move(text)}; }
        bool operator==(const Phase&) const = default;
    };

    // The state of a write to a store console.
    struct Preparing {
        enum class Kind { idle, reading, confirming, confirmingPlay, writing, done, failed };
        Kind kind = Kind::idle;
        std::string text{};                                              // of done and failed
        std::optional<AppStoreConnectClient::PreparePlan> plan{};        // of confirming
        std::optional<GooglePlayPublisher::PlayPreparePlan> playPlan{};  // of confirmingPlay

        static Preparing idle() { return {}; }
        static Preparing reading() { return {Kind::reading}; }
        static Preparing writing() { return {Kind::writing}; }
        static Preparing confirming(AppStoreConnectClient::PreparePlan plan) {
            return {Kind::confirming, {}, std::move(plan), std::nullopt};
        }
        static Preparing confirmingPlay(GooglePlayPublisher::PlayPreparePlan plan) {
            return {Kind::confirmingPlay, {}, std::nullopt, std::move(plan)};
        }
        static Preparing done(std::string text) { return {Kind::done, std::move(text)}; }
        static Preparing failed(std::string text) { return {Kind::failed, std::move(text)}; }
        bool isBusy() const { return kind == Kind::reading || kind == Kind::writing; }
        bool operator==(const Preparing&) const = default;
    };

    struct Asked {
        int64_t id = 0;
        std::string name{};
    };

    struct Pending {
        NextStep step{};
        ListingDraft draft{};
    };

    // Without services, the live ones of the runtime (none without a runtime).
    explicit ProposerModel(std::optional<Runtime> runtime,
                           std::optional<ProposerServices> services = std::nullopt);
    ProposerModel(const ProposerModel&) = delete;
    ProposerModel& operator=(const ProposerModel&) = delete;
    ~ProposerModel();

    ObservationRegistrar registrar;
    Observed<std::optional<TrackedApp>> app{registrar, std::nullopt};
    Observed<std::vector<ProposalLanguage>> languages{registrar, {}};
    Observed<std::optional<ProposalLanguage>> selected{registrar, std::nullopt};
    Observed<std::optional<FactsPack>> pack{registrar, std::nullopt};
    Observed<std::optional<Proposal>> proposal{registrar, std::nullopt};
    Observed<Phase> phase{registrar, Phase::idle()};
    Observed<std::optional<std::string>> keepNote{registrar, std::nullopt};
    Observed<std::set<ListingSlot>> frozen{registrar, {}};
    Observed<std::optional<AIQuota>> quota{registrar, std::nullopt};
    Observed<std::optional<std::string>> waitNote{registrar, std::nullopt};
    Observed<bool> notOut{registrar, false};
    Observed<std::optional<AppBrief>> brief{registrar, std::nullopt};
    Observed<std::set<std::string>> written{registrar, {}};
    // From entering an app until its languages are read.
    Observed<bool> isReadingApp{registrar, false};
    Observed<Preparing> preparing{registrar, Preparing::idle()};

    bool askingNow = false;
    std::optional<Phase> afterAsking;
    std::optional<Asked> askingFor;
    int64_t showRun = 0;
    std::optional<ASCCredentials> prepareKey;
    std::optional<PlayServiceAccount> playAccount;
    std::optional<Pending> pending;
    // Told the text of a failure about an app no longer on screen.
    std::function<void(const std::string&)> fail = [](const std::string&) {};
    // What the model reaches outside; replaceable before the first use (tests).
    ProposerServices services;

    // ---- Opening and loading.

    // Switches to that app, or to none; the same id keeps everything.
    void enter(const std::optional<TrackedApp>& next);
    // Enters the app, reads its languages, chooses the tab, reads the brief when not out, loads.
    MainTask<void> show(std::optional<TrackedApp> next, bool notOut);
    // Reads the brief and the locales with a stored proposal.
    MainTask<void> readBrief();
    // Reads the pack and the newest stored proposal of the selected language.
    MainTask<void> load();
    // Switches the tab and loads it; the tab in use does nothing.
    MainTask<void> select(ProposalLanguage language);
    // The shown proposal stands on other measures than the pack.
    bool isStale() const;
    // The shown proposal as an export table.
    std::optional<DataTable> table() const;

    // ---- Asking the AI.

    // Completes the facts, asks the AI, keeps and shows the answer. Throws nothing.
    MainTask<void> propose(bool again);
    // The slot joins (on) or leaves the frozen fields; always announced.
    void freeze(ListingSlot slot, bool on);

    // ---- Writing to the store consoles.

    // Reads the console and plans the write of the shown proposal.
    MainTask<void> askPrepare();
    // Writes the plan that waits for confirmation, exactly as planned.
    MainTask<void> confirmPrepare();
    void cancelPrepare();
    // Keeps a to-do step's draft in that language (else its first) for the next load.
    void prepare(const NextStep& step, const ProposalLanguage& language);

    const std::optional<Runtime>& runtime() const { return runtime_; }

  private:
    struct BriefRead {
        std::optional<AppBrief> brief;
        std::set<std::string> written;  // the languages' locales with a stored proposal
    };
    // Off the main thread; a failure is logged and reads as no brief.
    static BriefRead briefOf(const QuorvelDatabase& db, int64_t appID,
                             const std::vector<ProposalLanguage>& languages);

    void forget(const std::optional<TrackedApp>& next);
    void settle(Phase next);
    void failed(const std::string& text, const TrackedApp& asked);
    void prepared(Preparing state, const TrackedApp& planned);
    MainTask<void> askPreparePlay(Proposal shown, TrackedApp planned);
    MainTask<void> confirmPreparePlay(GooglePlayPublisher::PlayPreparePlan plan, PlayServiceAccount account);
    // Marks the proposal prepared, off the main thread; the text shown, with a failure to save it.
    MainTask<std::string> notePrepared(std::string detail, int64_t proposalID);
    bool showsApp(std::optional<int64_t> id) const;

    std::optional<Runtime> runtime_;
    // Gone with the model: a late warm-up callback checks it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvel
