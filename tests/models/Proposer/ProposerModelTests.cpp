// The listing proposer's model over a real database, a scripted AI and scripted store consoles:
// opening an app, loading a language, asking, a stale proposal, and writing only what was confirmed.
#include <gtest/gtest.h>

#include "QuorvelCore/AI/AIError.h"
#include "QuorvelCore/Database/ProposalStore.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/DeveloperAccounts/ASCError.h"
#include "QuorvelCore/Strings/AIService.h"
#include "QuorvelCore/Strings/Coherence.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Listing.h"
#include "QuorvelCore/Strings/Proposer.h"
#include "QuorvelModels/Proposer/ProposerModel.h"
#include "support/ModelHandle.h"
#include "support/PlanRows.h"
#include "support/ProposerRig.h"

using namespace quorvel;
using namespace quorvel::testing;
using Phase = ProposerModel::Phase;
using Preparing = ProposerModel::Preparing;

// enter() alone takes the app and marks it as being read; the mark is gone by the end of
// rig.open(). With one language there is nothing to choose between: fr-FR is selected and its pack
// loaded in the same opening. No proposal is stored yet, so none is shown and the phase is idle.
TEST(ProposerModelOpening, ReadsTheLanguagesChoosesTheFirstAndLoadsItsPack) {
    ProposerRig rig;
    rig.model->enter(rig.app);
    EXPECT_TRUE(rig.model->isReadingApp.untracked());
    rig.open();
    EXPECT_FALSE(rig.model->isReadingApp.untracked());
    ASSERT_EQ(rig.model->languages.untracked().size(), 1u);
    EXPECT_EQ(rig.model->selected.untracked(), ProposalLanguage("fr", "fr-FR"));
    EXPECT_EQ(rig.model->pack.untracked(), rig.facts);
    EXPECT_FALSE(rig.model->proposal.untracked());
    EXPECT_EQ(rig.model->phase.untracked(), Phase::idle());
}

// The app is read once its languages are: its tabs stand while their facts load, also when these fail.
TEST(ProposerModelOpening, TheAppIsReadOnceItsLanguagesAreAndTheyStandWhileItsFactsLoad) {
    ProposerRig rig;
    // Both start empty, so a pack service that was never called shows up as an empty value and not
    // as a false that looks right.
    std::optional<bool> readingDuringFacts;
    std::optional<ProposalLanguage> selectedDuringFacts;
    ProposerModel* model = rig.model.get();
    // The main task waits for the pack meanwhile: nothing writes the fields while they are read here.
    rig.model->services.pack = [&](const QuorvelDatabase&, const TrackedApp&, const ProposalLanguage&,
                                   Day) -> FactsPack {
        readingDuringFacts = model->isReadingApp.untracked();
        selectedDuringFacts = model->selected.untracked();
        throw StorageError::corrupt("snapshot");
    };
    rig.open();
    EXPECT_EQ(readingDuringFacts, std::optional(false));
    EXPECT_EQ(selectedDuringFacts, ProposalLanguage("fr", "fr-FR"));
    EXPECT_FALSE(rig.model->isReadingApp.untracked());
    EXPECT_EQ(rig.model->phase.untracked().kind, Phase::Kind::failed);
    EXPECT_EQ(rig.model->languages.untracked().size(), 1u);
}

TEST(ProposerModelOpening, AnotherAppForgetsEverythingAndNoAppReadsNothing) {
    ProposerRig rig;
    rig.open();
    rig.model->freeze(ListingSlot::name, true);
    // Without an app there is nothing to read, so isReadingApp must end false; a mark left on
    // would announce a read that does not come.
    rig.run(rig.model->show(std::nullopt, false));
    EXPECT_FALSE(rig.model->app.untracked());
    EXPECT_TRUE(rig.model->languages.untracked().empty());
    EXPECT_FALSE(rig.model->pack.untracked());
    EXPECT_TRUE(rig.model->frozen.untracked().empty());
    EXPECT_FALSE(rig.model->isReadingApp.untracked());
}

TEST(ProposerModelOpening, AFailedPackShowsTheReadFailureAndKeepsTheOldPack) {
    ProposerRig rig;
    rig.open();
    // Replaced after the opening, so a good pack is already held. load() must put the failure into
    // the phase and leave that pack alone; clearing it first would empty the screen on a failed
    // refresh.
    rig.model->services.pack = [](const QuorvelDatabase&, const TrackedApp&, const ProposalLanguage&,
                                  Day) -> FactsPack { throw StorageError::corrupt("snapshot"); };
    rig.run(rig.model->load());
    EXPECT_EQ(rig.model->phase.untracked().kind, Phase::Kind::failed);
    EXPECT_EQ(rig.model->phase.untracked().text,
              Strings::Proposer::readFailed(Strings::Errors::plain(StorageError::corrupt("snapshot"))));
    EXPECT_EQ(rig.model->pack.untracked(), rig.facts);
}

TEST(ProposerModelOpening, AnAppNotOutGetsItsBriefInThePack) {
    ProposerRig rig;
    writeBrief(rig.rig.db(), *rig.app.id, "Un carnet de photos pour la famille.");
    // The second argument says that the app is not out yet. It makes the opening read the brief,
    // and the text has to be in the pack too, as the pack holds the facts a proposal is made on.
    rig.run(rig.model->show(rig.app, true));
    ASSERT_TRUE(rig.model->brief.untracked());
    EXPECT_EQ(rig.model->pack.untracked()->brief, "Un carnet de photos pour la famille.");
    EXPECT_TRUE(rig.model->written.untracked().empty());
}

// The opening reads the brief and the languages with a stored proposal in its read of the languages:
// what it gives is what the brief's own read, run after it, gives; an app that is out reads neither.
TEST(ProposerModelOpening, TheBriefReadWithTheLanguagesIsWhatItsOwnReadGives) {
    struct Case {
        std::string name;
        bool notOut;
        bool brief;
        bool proposal;
    };
    for (const Case& one : std::vector<Case>{{"not out, with a brief and a proposal", true, true, true},
                                             {"not out, with a brief only", true, true, false},
                                             {"not out, with a proposal only", true, false, true},
                                             {"not out, with neither", true, false, false},
                                             {"out, with a brief and a proposal", false, true, true}}) {
        SCOPED_TRACE(one.name);
        ProposerRig rig;
        if (one.brief)
            writeBrief(rig.rig.db(), *rig.app.id, "Un carnet de photos.");
        if (one.proposal) {
            rig.answers({replyOf(cleanAnswer())});
            rig.open();
            rig.run(rig.model->propose(false));
        }
        // A second model on the same database starts with nothing in memory, so what it shows
        // after opening was read from storage.
        ProposerModel opened(*rig.rig.handle().runtime(), rig.services());
        rig.run(opened.show(rig.app, one.notOut));
        const std::optional<AppBrief> brief = opened.brief.untracked();
        const std::set<std::string> written = opened.written.untracked();
        EXPECT_EQ(
            brief ? std::optional(brief->text) : std::nullopt,
            one.notOut && one.brief ? std::optional<std::string>("Un carnet de photos.") : std::nullopt);
        EXPECT_EQ(written,
                  one.notOut && one.proposal ? std::set<std::string>{"fr-FR"} : std::set<std::string>{});
        if (!one.notOut)
            continue;
        // Run on its own after the opening, readBrief() must change nothing; a difference would
        // mean that the two ways of reading no longer agree.
        rig.run(opened.readBrief());
        EXPECT_EQ(opened.brief.untracked(), brief);
        EXPECT_EQ(opened.written.untracked(), written);
    }
}

TEST(ProposerModelAsking, AnAnswerIsCheckedKeptShownAndReadBackOnTheNextOpening) {
    ProposerRig rig;
    rig.answers({replyOf(cleanAnswer())});
    rig.open();
    rig.run(rig.model->propose(false));
    ASSERT_TRUE(rig.model->proposal.untracked());
    const Proposal shown = *rig.model->proposal.untracked();
    EXPECT_TRUE(shown.id);
    EXPECT_EQ(shown.text.text(ListingSlot::name), "Snap Photo");
    EXPECT_EQ(rig.model->phase.untracked(), Phase::idle());
    EXPECT_EQ(rig.model->written.untracked(), (std::set<std::string>{"fr-FR"}));
    EXPECT_FALSE(rig.model->askingNow);
    EXPECT_EQ(rig.ai->requests().size(), 1u);

    // The one scripted answer has been used, so the new model can show this proposal only by
    // reading the stored one. It is not stale, as the measures are the same as when it was made.
    ProposerModel again(*rig.rig.handle().runtime(), rig.services());
    rig.run(again.show(rig.app, false));
    EXPECT_EQ(again.proposal.untracked(), shown);
    EXPECT_FALSE(again.isStale());
}

TEST(ProposerModelAsking, FrozenFieldsWithALiveTextAreSentAndTheOthersAreNot) {
    ProposerRig rig;
    rig.answers({replyOf(cleanAnswer())});
    rig.open();
    // Both slots are frozen in the model, but only the subtitle belongs to an App Store listing.
    // The title stays out of the facts, so the AI is not told to keep a field this app does not
    // have.
    rig.model->freeze(ListingSlot::subtitle, true);
    rig.model->freeze(ListingSlot::title, true);  // of the other store family
    rig.run(rig.model->propose(true));
    ASSERT_TRUE(rig.model->proposal.untracked());
    EXPECT_EQ(rig.model->proposal.untracked()->facts.frozen,
              (std::vector<ListingSlot>{ListingSlot::subtitle}));
}

// The request carries the store's suggestions for the app's words and an estimate for a word Apple
// gives no figure for, both asked of the store as the proposal is made.
TEST(ProposerModelAsking, TheStoresSuggestionsAndTheEstimatesGoIntoTheRequest) {
    ProposerRig rig;
    const Phrase collage = rig.rig.db().addPhrase(rig.rig.db().addConcept("collage").id.value(),
                                                  rawMarket(Store::appStore, "fr", "fr"), "collage");
    rig.rig.db().track(*rig.app.id, *collage.id, testvalues::day("2026-01-01"));
    FactWord word;
    word.id = *collage.id;
    word.text = "collage";
    word.concept_ = "collage";
    word.status = "absente des 250 premiers";
    word.cap = 250;
    word.place = "absent";
    rig.facts.words.push_back(word);
    rig.search->onSuggestions("photo", std::vector<std::string>{"photo", "photo montage"});
    // One scripted reply for each beginning of the word, from c to the whole of collage. The word
    // is first in the list from the very first letter, hence the estimate expected below: 1
    // letter, first place, 95.
    for (const char* typed : {"c", "co", "col", "coll", "colla", "collag", "collage"})
        rig.search->onSuggestions(typed, std::vector<std::string>{"collage", "collage photo"});
    rig.answers({replyOf(cleanAnswer())});
    rig.open();
    rig.run(rig.model->propose(false));

    ASSERT_TRUE(rig.model->proposal.untracked());
    const FactsPack& sent = rig.model->proposal.untracked()->facts;
    EXPECT_EQ(sent.suggestions.at("photo"), (std::vector<std::string>{"photo", "photo montage"}));
    ASSERT_EQ(sent.words.size(), 2u);
    EXPECT_EQ(sent.words[0].suggested, true);
    ASSERT_TRUE(sent.words[1].estimate);
    EXPECT_EQ(*sent.words[1].estimate,
              (FactEstimate{95, "suggérée après « c » (1 lettre), 1re de la liste"}));
    ASSERT_EQ(rig.ai->requests().size(), 1u);
    EXPECT_NE(rig.ai->requests()[0].user.find("photo montage"), std::string::npos);
    EXPECT_NE(rig.ai->requests()[0].user.find("suggérée après « c »"), std::string::npos);
}

TEST(ProposerModelAsking, ACountedFailureForgetsTheQuotaAndSaysSo) {
    ProposerRig rig;
    // The failure comes from the server, so the request may already have been counted; the message
    // says so after the error's own text. askingNow has to fall back to false on this path as
    // well, or the model would go on looking busy.
    rig.answers({failWith(AIError::server(500))});
    rig.open();
    rig.run(rig.model->propose(false));
    const Phase phase = rig.model->phase.untracked();
    EXPECT_EQ(phase.kind, Phase::Kind::failed);
    EXPECT_EQ(phase.text, AIError::server(500).message() + " " + Strings::AIService::mayHaveCounted());
    EXPECT_FALSE(rig.model->proposal.untracked());
    EXPECT_FALSE(rig.model->askingNow);
}

TEST(ProposerModelAsking, AServiceProposalOnTheSameMeasuresIsReusedUnlessAskedAgain) {
    ProposerRig rig;
    // Two replies are lined up, and the count of requests tells when each is used. The second ask,
    // on the same measures, takes the first proposal again and sends nothing. Passing true skips
    // that reuse, so the next reply, Snap Photo Pro, is fetched and replaces it.
    rig.answers({replyOf(cleanAnswer()), replyOf(cleanAnswer("Snap Photo Pro"))}, "service");
    rig.open();
    rig.run(rig.model->propose(false));
    rig.run(rig.model->propose(false));
    EXPECT_EQ(rig.ai->requests().size(), 1u);
    rig.run(rig.model->propose(true));
    EXPECT_EQ(rig.ai->requests().size(), 2u);
    EXPECT_EQ(rig.model->proposal.untracked()->text.text(ListingSlot::name), "Snap Photo Pro");
}

TEST(ProposerModelAsking, AnAnswerForAnAppLeftMeanwhileIsKeptButNotShown) {
    ProposerRig rig;
    rig.answers({replyOf(cleanAnswer())});
    rig.open();
    TrackedApp other = rig.app;
    other.id = *rig.app.id + 100;
    // The ask reaches its first wait (the keyword field's read), then the user opens another app.
    bool left = false;
    auto leaving = [](ProposerModel& model, TrackedApp to, bool& done) -> MainTask<void> {
        model.enter(to);
        done = true;
        co_return;
    };
    startOnMain(rig.rig.queue, rig.model->propose(false));
    // Started second, so that it runs while the ask is waiting. When the answer arrives, the model
    // has to notice that its app has changed: shown now, the proposal would stand under the wrong
    // app. It is still stored under the first app's id, so the answer is not lost.
    startOnMain(rig.rig.queue, leaving(*rig.model, other, left));
    settleOnMain(rig.rig.queue);
    ASSERT_TRUE(left);
    EXPECT_FALSE(rig.model->proposal.untracked());
    EXPECT_EQ(rig.model->phase.untracked(), Phase::idle());
    EXPECT_TRUE(ProposalStore::latest(rig.rig.db(), *rig.app.id, "fr-FR"));
}

// Offline the ask says so at once: neither the keyword field nor the stores nor the agent is asked.
TEST(ProposerModelAsking, OfflineTheAskEndsAtOnceWithNothingSent) {
    ProposerRig rig;
    rig.answers({replyOf(cleanAnswer())});
    rig.open();
    int keywordReads = 0;
    // Counts the reads of the keyword field and returns an empty result, which makes the order of
    // the checks visible: 0 reads offline, 1 once online.
    rig.model->services.keepWords = [&keywordReads](const TrackedApp&, const std::string&) {
        ++keywordReads;
        return KeepWords{};
    };
    rig.model->services.online = [] { return false; };
    rig.run(rig.model->propose(false));
    EXPECT_EQ(rig.model->phase.untracked(), Phase::failed(AIError::offline().message()));
    EXPECT_FALSE(rig.model->askingNow);
    EXPECT_EQ(keywordReads, 0);
    EXPECT_TRUE(rig.search->calls().empty());
    EXPECT_TRUE(rig.ai->requests().empty());
    // Online again, the same ask goes through.
    rig.model->services.online = [] { return true; };
    rig.run(rig.model->propose(false));
    EXPECT_EQ(keywordReads, 1);
    EXPECT_EQ(rig.ai->requests().size(), 1u);
}

TEST(ProposerModelAsking, ANotOutAppWithABlankBriefIsRefusedBeforeAsking) {
    ProposerRig rig;
    // The app is opened as not out and no brief was written, so nothing describes it. propose()
    // ends in a failed phase before the AI is asked.
    rig.run(rig.model->show(rig.app, true));
    rig.run(rig.model->propose(false));
    EXPECT_EQ(rig.model->phase.untracked().kind, Phase::Kind::failed);
    EXPECT_TRUE(rig.ai->requests().empty());
}

TEST(ProposerModelAsking, AProposalMadeOnOtherMeasuresIsStale) {
    ProposerRig rig;
    rig.answers({replyOf(cleanAnswer())});
    rig.open();
    rig.run(rig.model->propose(false));
    EXPECT_FALSE(rig.model->isStale());
    // A proposal keeps the facts it was made on. Once load() brings a pack with another rank, the
    // two differ and isStale() turns true. The table is still given, so a stale proposal stays
    // readable.
    rig.facts.words[0].rank = 9;
    rig.run(rig.model->load());
    EXPECT_TRUE(rig.model->isStale());
    ASSERT_TRUE(rig.model->table());
}

namespace {

// The rig with a kept proposal on screen.
void withProposal(ProposerRig& rig) {
    rig.answers({replyOf(cleanAnswer())});
    rig.open();
    rig.run(rig.model->propose(false));
    // In a helper a failed ASSERT returns from the helper alone; the calling test runs on, with
    // the failure already recorded.
    ASSERT_TRUE(rig.model->proposal.untracked());
}

}  // namespace

TEST(ProposerModelWriting, NothingIsWrittenUntilConfirmedAndThePlanShownIsThePlanWritten) {
    ProposerRig rig;
    withProposal(rig);
    rig.run(rig.model->askPrepare());
    // Copied now, because confirming replaces the state and the plan is compared again below.
    const Preparing asked = rig.model->preparing.untracked();
    ASSERT_EQ(asked.kind, Preparing::Kind::confirming);
    EXPECT_EQ(asked.plan->changes, rig.planned);
    EXPECT_TRUE(rig.applied.empty());

    rig.run(rig.model->confirmPrepare());
    ASSERT_EQ(rig.applied.size(), 1u);
    // What is applied must be the plan the user saw, not one planned afresh, which could differ if
    // the listing had changed in between.
    EXPECT_EQ(rig.applied[0], *asked.plan);
    const Preparing done = rig.model->preparing.untracked();
    EXPECT_EQ(done.kind, Preparing::Kind::done);
    EXPECT_EQ(
        done.text,
        (PrepareReport{"2.1", "fr-FR", {ListingSlot::name, ListingSlot::subtitle, ListingSlot::keywords}}
             .detail()));
    EXPECT_TRUE(rig.model->proposal.untracked()->preparedAt);
    const std::optional<Proposal> stored = ProposalStore::latest(rig.rig.db(), *rig.app.id, "fr-FR");
    EXPECT_EQ(stored->preparedDetail, done.text);

    // The key went with the write: a second confirmation writes nothing.
    rig.run(rig.model->confirmPrepare());
    EXPECT_EQ(rig.applied.size(), 1u);
}

TEST(ProposerModelWriting, ACancelledSheetWritesNothing) {
    ProposerRig rig;
    withProposal(rig);
    rig.run(rig.model->askPrepare());
    // Cancelling drops the waiting plan, so a confirmation that comes late finds nothing to write.
    rig.model->cancelPrepare();
    rig.run(rig.model->confirmPrepare());
    EXPECT_TRUE(rig.applied.empty());
    EXPECT_EQ(rig.model->preparing.untracked(), Preparing::idle());
}

TEST(ProposerModelWriting, AWriteThatStopsPartWayNamesWhatWasWrittenAndWhatWasNot) {
    ProposerRig rig;
    withProposal(rig);
    // The write itself fails, after the planning went well. The error names the two fields
    // written; the plan also had the keywords, so the message is the error's own text plus that
    // one field. preparedAt stays empty, because a half-written listing does not count as
    // prepared.
    rig.applyFails = std::make_exception_ptr(
        ASCError::partlyWritten({ListingSlot::name, ListingSlot::subtitle}, "the keyword field was refused"));
    rig.run(rig.model->askPrepare());
    rig.run(rig.model->confirmPrepare());
    const Preparing failed = rig.model->preparing.untracked();
    ASSERT_EQ(failed.kind, Preparing::Kind::failed);
    const ASCError partly =
        ASCError::partlyWritten({ListingSlot::name, ListingSlot::subtitle}, "the keyword field was refused");
    EXPECT_EQ(failed.text,
              partly.message() + " " + Strings::Proposer::notWritten(label(ListingSlot::keywords)));
    EXPECT_FALSE(rig.model->proposal.untracked()->preparedAt);
}

TEST(ProposerModelWriting, NoKeyNoChangesAndAnotherProposalMeanwhile) {
    ProposerRig rig;
    withProposal(rig);
    // Without a key the ask stops before planning: plans is 1 at the end, from the second ask
    // alone.
    rig.key.reset();
    rig.run(rig.model->askPrepare());
    EXPECT_EQ(rig.model->preparing.untracked(), Preparing::failed(Strings::Proposer::connectAppStoreFirst()));

    rig.key = ASCCredentials{"issuer", "KEY1", "pem"};
    // An empty plan has nothing to confirm, so the ask skips the confirming state and goes
    // straight to done.
    rig.planned.clear();
    rig.run(rig.model->askPrepare());
    EXPECT_EQ(rig.model->preparing.untracked(), Preparing::done(Strings::Proposer::alreadyThere("2.1")));
    EXPECT_EQ(rig.plans, 1);
}

TEST(ProposerModelWriting, AGooglePlayAppWithoutAServiceAccountIsToldToConnectOne) {
    ProposerRig rig;
    withProposal(rig);
    // Setting the field directly changes the store without going through an opening. The account
    // asked for follows the app's store: here the service account is missing, not the App Store
    // key.
    TrackedApp play = rig.app;
    play.store = Store::googlePlay;
    rig.model->app = play;  // the same id: the proposal stays on screen
    rig.run(rig.model->askPrepare());
    EXPECT_EQ(rig.model->preparing.untracked(), Preparing::failed(Strings::Proposer::connectPlayFirst()));
}

TEST(ProposerModelWriting, AnOutcomeForAnAppNoLongerShownIsDropped) {
    ProposerRig rig;
    withProposal(rig);
    rig.run(rig.model->askPrepare());
    TrackedApp other = rig.app;
    other.id = *rig.app.id + 100;
    // Entering another app clears the plan waiting for confirmation. If it stayed, the next
    // confirmation would write the first app's texts while the second is on screen.
    rig.model->enter(other);
    EXPECT_EQ(rig.model->preparing.untracked(), Preparing::idle());
    rig.run(rig.model->confirmPrepare());
    EXPECT_TRUE(rig.applied.empty());
}

TEST(ProposerModelBrief, ASavedBriefReachesTheDraftOfThatAppOnly) {
    // reread is true in one case only: the saved app must be the one shown, and shown as not out.
    // A live listing's opening reads no brief, so a saved one has nothing to refresh there.
    struct Case {
        std::string name;
        bool notOut;
        bool sameApp;
        bool reread;
    };
    for (const Case& one : std::vector<Case>{{"the draft of that app", true, true, true},
                                             {"that app's live listing", false, true, false},
                                             {"the draft of another app", true, false, false}}) {
        SCOPED_TRACE(one.name);
        ProposerRig rig;
        ModelHandle model = rig.rig.handle();
        // The model's own proposer is used here and not the rig's, since the save goes through
        // that same model.
        ProposerModel& shown = model.proposer();
        shown.services = rig.services();
        int packs = 0;
        // The service is copied into the lambda before the field is assigned; calling
        // shown.services.pack from inside would call the lambda itself without end. The wrapper
        // counts the call and passes it on.
        shown.services.pack = [&packs, read = shown.services.pack](
                                  const QuorvelDatabase& db, const TrackedApp& app,
                                  const ProposalLanguage& language, Day day) {
            ++packs;
            return read(db, app, language, day);
        };
        writeBrief(rig.rig.db(), *rig.app.id, "Un carnet de photos.");
        rig.run(shown.show(rig.app, one.notOut));
        TrackedApp saved = rig.app;
        if (!one.sameApp)
            saved = rig.rig.follow(Store::appStore, "draft-2", "Autre", true);
        ActionOutcome outcome;
        auto save = [&]() -> MainTask<void> {
            outcome = co_await model.saveBrief("  Un album pour la famille. ", saved);
        };
        // Taken after the opening, which may load packs itself, so the difference counts only the
        // loads caused by saving: 1 or 0.
        const int before = packs;
        rig.run(save());
        EXPECT_TRUE(outcome.succeeded);
        EXPECT_EQ(packs - before, one.reread ? 1 : 0);
        // A reread gives the saved text without the spaces at its ends. With another app's brief
        // saved, the first text stays; for the live listing no brief is held at all.
        const std::string expected = one.reread ? "Un album pour la famille." : "Un carnet de photos.";
        if (one.notOut) {
            ASSERT_TRUE(shown.brief.untracked());
            EXPECT_EQ(shown.brief.untracked()->text, expected);
            EXPECT_EQ(shown.pack.untracked()->brief, expected);
        } else {
            EXPECT_FALSE(shown.brief.untracked());
        }
    }
}
