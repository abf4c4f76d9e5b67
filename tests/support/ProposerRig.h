/*
 * Runs a ProposerModel against scripted services, so that a test decides what the AI answers and
 * what the store console plans or refuses. The constructor tracks the app, fills the facts pack
 * and the planned changes, and makes the model last. The services read most of the rig's fields
 * when they are called, so a test can still change them after construction. A typical test scripts
 * the AI with answers(), calls open(), runs the model's tasks with run(), then checks `plans` and
 * `applied`.
 */
#pragma once
// A proposer over a fresh data folder: one App Store app tracked in France, its facts pack given by
// the test, a scripted AI and scripted store consoles that record what they were asked to write.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/AI/AIReply.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/Proposer/ProposerModel.h"
#include "support/AppModelRig.h"
#include "support/FakeSearchService.h"
#include "support/RecordBuilders.h"
#include "support/ScriptedAI.h"
#include "support/Values.h"

namespace quorvel::testing {

// An answer the proposer accepts for the pack below: every live term kept, the keyword field well filled.
inline std::string cleanAnswer(const std::string& name = "Snap Photo") {
    JSON answer = JSON::object();
    answer["name"] = name;
    answer["subtitle"] = "Retouche et filtres";
    // 95 characters with the commas, just under the 100 that the App Store allows for keywords.
    answer["keywords"] =
        "collage,portrait,montage,cadre,album,selfie,visage,beaute,lumiere,ombre,nuit,couleur,effet,flou";
    // The factId must match the id of the word "photo" in the rig's pack, and "rang 3" repeats its
    // rank there.
    answer["targets"] = JSON::array({JSON{{"word", "photo"}, {"factId", 11}, {"why", "rang 3"}}});
    answer["why"] = JSON::array({"Le nom garde photo."});
    return writeJSON(answer);
}

inline AIReply replyOf(std::string text) {
    return AIReply{std::move(text), {100, 20, 5, 1}, std::nullopt, false};
}

// The services capture `this`, so a rig must stay where it was made: never move one. `model` is
// declared last and so is destroyed first, while all that its services reach still exists.
struct ProposerRig {
    AppModelRig rig;
    TrackedApp app;
    FactsPack facts;
    // The store's suggestions and searches, as the proposer asks them of the user's fetch stack.
    std::shared_ptr<FakeSearchService> search = std::make_shared<FakeSearchService>();
    std::shared_ptr<ScriptedAI> ai = std::make_shared<ScriptedAI>(std::vector<ScriptedAI::Step>{});
    // Set to nullopt to play an app without a key.
    std::optional<ASCCredentials> key = ASCCredentials{"issuer", "KEY1", "pem"};
    std::vector<ListingChange> planned;
    // When set, each apply throws this after recording its plan, so `applied` also holds the
    // failed attempts.
    std::optional<std::exception_ptr> applyFails;
    std::vector<AppStoreConnectClient::PreparePlan> applied;  // every plan written, in order
    // Counts the plans asked for, whether or not they were applied.
    int plans = 0;
    std::unique_ptr<ProposerModel> model;

    ProposerRig() {
        const TrackedPair tracked = trackApp(rig.db(), rawMarket(Store::appStore, "fr", "fr"), "123", "photo",
                                             testvalues::day("2026-01-01"));
        // trackApp answers with ids, so the full record is looked up among the saved apps.
        for (const TrackedApp& saved : rig.db().apps())
            if (saved.id == tracked.app)
                app = saved;
        facts.app = "Snap";
        facts.store = Store::appStore;
        facts.country = "fr";
        facts.locale = "fr-FR";
        facts.day = "2026-03-10";
        facts.live = ListingText{Store::appStore,
                                 {{ListingSlot::name, "Snap Photo"},
                                  {ListingSlot::subtitle, "Retouche et filtres"},
                                  {ListingSlot::keywords, "collage,portraits"}}};
        facts.keywordsKnown = true;
        FactWord photo;
        photo.id = 11;
        photo.text = "photo";
        photo.concept_ = "photo";
        photo.status = "3e";
        photo.rank = 3;
        photo.cap = 250;
        photo.place = "nom";
        photo.popularity = 40;
        facts.words = {photo};
        planned = {ListingChange{ListingSlot::name, "Snap", "Snap Photo"},
                   ListingChange{ListingSlot::subtitle, "", "Retouche et filtres"},
                   ListingChange{ListingSlot::keywords, "old", "collage,portrait"}};
        model = std::make_unique<ProposerModel>(rig.runtime(), services());
    }

    ProposerServices services() {
        ProposerServices given;
        // The same pack whatever the app, language or day asked for.
        given.pack = [this](const QuorvelDatabase&, const TrackedApp&, const ProposalLanguage&, Day) {
            return facts;
        };
        given.ai = [this](std::function<void(double)>) -> std::shared_ptr<ProposalAI> { return ai; };
        given.keepWords = [](const TrackedApp&, const std::string&) { return KeepWords{}; };
        // The pointer is copied here: script the existing service, since putting another in
        // `search` later does not reach the model.
        given.search = search;
        given.description = [](FactsPack&, const TrackedApp&) {};
        given.appStoreKey = [this](const TrackedApp&) { return key; };
        // Only the locale comes from the proposal; the changes are those in `planned`, whatever
        // the proposal's text says.
        given.appStorePlan = [this](const ASCCredentials&, const Proposal& proposal, const std::string&) {
            ++plans;
            return AppStoreConnectClient::PreparePlan{
                "2.1", "PREPARE_FOR_SUBMISSION", proposal.locale, planned, "v1", "l1", "i1", "il1"};
        };
        given.appStoreApply = [this](const ASCCredentials&, const AppStoreConnectClient::PreparePlan& plan) {
            applied.push_back(plan);
            if (applyFails)
                std::rethrow_exception(*applyFails);
            // Reports one slot for each planned change: name, subtitle and keywords with the
            // constructor's plan.
            std::vector<ListingSlot> fields;
            for (const ListingChange& change : plan.changes)
                fields.push_back(change.slot);
            return PrepareReport{plan.versionString, plan.locale, fields};
        };
        given.playAccount = [] { return std::optional<PlayServiceAccount>(); };
        return given;
    }

    // A failed ASSERT_TRUE leaves only this method: the test is marked failed but goes on with its
    // next line.
    void run(MainTask<void> task) { ASSERT_TRUE(awaitOnMain(rig.queue, std::move(task))); }
    void open() { run(model->show(app, false)); }
    // Replaces the AI object, so a pointer taken from `ai` earlier still shows the old script.
    void answers(std::vector<ScriptedAI::Step> steps, std::string source = "scripted") {
        ai = std::make_shared<ScriptedAI>(std::move(steps), std::move(source));
    }
};

}  // namespace quorvel::testing
