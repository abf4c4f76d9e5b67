// The niche model's app ideas over a scripted AI: when asking is possible and why not, a good
// answer shown as fresh ideas, answers and failures that become problems, the quota after each,
// the warm-up note, and an answer that comes back after another reading was opened.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuorvelCore/AI/AIError.h"
#include "QuorvelCore/AI/AINotConnected.h"
#include "QuorvelCore/Database/AIQuotaStore.h"
#include "QuorvelCore/Database/NicheStore.h"
#include "QuorvelCore/Records/AI/AIQuota.h"
#include "QuorvelCore/Strings/AI.h"
#include "QuorvelCore/Strings/AIService.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/NicheScreen.h"
#include "QuorvelModels/Niche/NicheModel.h"
#include "models/Niche/NicheRig.h"
#include "support/ScriptedAI.h"

namespace quorvel {
namespace {

using End = NicheFinder::Run::End;
using testing::NicheRig;
using testing::planner;
using testing::ScriptedAI;

// "Habit Tracker" is capitalised here while the kept idea checked later holds "habit tracker", so
// the answer also tests that phrases are matched to the run's own wording. Both phrases belong to
// the planner seeds; an idea whose phrases are not in the run is dropped.
constexpr const char* goodAnswer =
    R"({"ideas": [{"title": "A habit and mood journal", "phrases": ["Habit Tracker", "mood diary"], "why": "Both are open."}]})";

AIReply replyWith(std::string text) {
    AIReply reply;
    reply.text = std::move(text);
    return reply;
}

// A niche model whose agent is the given AI; `made` counts the clients built.
struct IdeasRig : NicheRig {
    std::shared_ptr<ProposalAI> ai;
    // The callback the model hands to the agent, replaced each time a client is built. It lets an
    // AI made by the test report a warm-up wait back into the model.
    std::function<void(double)> onWait;
    int made = 0;
    NicheFinder::Run run;

    // The order matters: the model is remade with its agent first, then a finished reading is
    // seeded, then loaded. A fresh model follows the newest stored reading, so every ideas test
    // starts with this run on screen.
    explicit IdeasRig(std::shared_ptr<ProposalAI> given, bool withAgent = true) : ai(std::move(given)) {
        remake("us", [&](NicheModel::Services& services) {
            if (withAgent)
                services.agent = [this](std::function<void(double)> wait) {
                    // Counted before the AI is returned, so a second ask that wrongly reached the
                    // agent would show as made == 2 even if nothing were sent.
                    ++made;
                    onWait = std::move(wait);
                    return ai;
                };
        });
        run = seed("us", 6014, today, End::finished, planner());
        await(model->load());
    }
    IdeasRig(std::vector<ScriptedAI::Step> steps)
        : IdeasRig(std::make_shared<ScriptedAI>(std::move(steps))) {}
    // The cast is unchecked, so this may be called only on a rig built from steps. A rig built
    // around another ProposalAI, such as GatedAI, has no script behind it.
    ScriptedAI& scripted() { return static_cast<ScriptedAI&>(*ai); }
};

TEST(NicheModelIdeas, AskingIsUnavailableForAReasonTheFirstRuleGives) {
    using std::chrono::hours;
    // `set` puts the loaded rig into the state under test and `reason` gives the expected text, or
    // nullopt when asking is allowed. Both take the rig because some texts depend on its clock.
    struct Case {
        std::string what;
        std::function<void(IdeasRig&)> set;
        std::function<std::optional<std::string>(IdeasRig&)> reason;
    };
    const std::vector<Case> cases = {
        {"a reading with openings", [](IdeasRig&) {}, [](IdeasRig&) { return std::nullopt; }},
        {"no agent", [](IdeasRig& rig) { rig.remake("us"); },
         [](IdeasRig&) { return Strings::NicheScreen::noAgent(); }},
        {"a run under way", [](IdeasRig& rig) { rig.model->running = NicheRig::niche("us", 6014); },
         [](IdeasRig&) { return Strings::NicheScreen::afterTheRun(); }},
        {"one opening only",
         [](IdeasRig& rig) {
             // The shown result is copied, changed and assigned back as a whole. Every score past
             // index 0 becomes zero, which leaves at most one phrase that can count as an opening,
             // and ideas need more than one.
             NicheFinder::Result shown = *rig.model->result.untracked();
             for (size_t i = 1; i < shown.phrases.size(); ++i)
                 shown.phrases[i].score = 0;
             rig.model->result = shown;
         },
         [](IdeasRig&) { return Strings::NicheScreen::needsOpenings(); }},
        {"a spent quota resetting later",
         [](IdeasRig& rig) {
             // The reset is counted from the rig's clock, not the computer's, so the quota stays
             // spent however long the test takes.
             rig.model->quota = AIQuota{0, rig.clock + hours(5)};
         },
         [](IdeasRig& rig) {
             // Rebuilds the same quota from the same clock, as the message may name the reset time
             // and has to match exactly.
             return Strings::AIService::message(AIServiceError::quotaSpent(AIQuota{0, rig.clock + hours(5)}));
         }},
        {"a spent quota without a reset", [](IdeasRig& rig) { rig.model->quota = AIQuota{0}; },
         [](IdeasRig&) { return Strings::AIService::message(AIServiceError::quotaSpent(AIQuota{0})); }},
        {"a spent quota whose reset has passed",
         [](IdeasRig& rig) {
             // No requests are left, but the reset was an hour ago, so the zero is out of date and
             // must not block asking.
             rig.model->quota = AIQuota{0, rig.clock - hours(1)};
         },
         [](IdeasRig&) { return std::nullopt; }},
        {"one request left", [](IdeasRig& rig) { rig.model->quota = AIQuota{1}; },
         [](IdeasRig&) { return std::nullopt; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The vector type is written out because bare braces could equally mean a null pointer for
        // the other constructor. The script is empty since these cases only ask whether asking is
        // possible.
        IdeasRig rig(std::vector<ScriptedAI::Step>{});
        c.set(rig);
        EXPECT_EQ(rig.model->ideasUnavailable(), c.reason(rig));
        // The yes-or-no answer must agree with the reason in every case: true exactly when no
        // reason is given.
        EXPECT_EQ(rig.model->canSuggestIdeas(), !c.reason(rig));
    }
    // No reading shown.
    NicheRig empty;
    // An agent is provided, though it would give a null client, so the reason can't be the missing
    // agent. What remains is that no reading, and so no opening, is shown.
    empty.remake("us", [](NicheModel::Services& services) {
        services.agent = [](std::function<void(double)>) -> std::shared_ptr<ProposalAI> { return nullptr; };
    });
    EXPECT_EQ(empty.model->ideasUnavailable(), Strings::NicheScreen::needsOpenings());
}

TEST(NicheModelIdeas, AGoodAnswerIsShownAsFreshIdeasAndStored) {
    IdeasRig rig({replyWith(goodAnswer)});
    // Stored after the rig has already loaded, so the model does not hold it yet. Finding 7 on the
    // model afterwards shows that asking reads the quota back from the database.
    AIQuotaStore::remember(*rig.db, AIQuota{7});
    rig.await(rig.model->suggestIdeas());

    // One value serves for both the model and the store: the run it belongs to, the ideas with
    // their phrases in the run's wording, and the rig's clock as the time.
    const NicheIdeas::Kept kept{
        rig.run.id,
        {{"A habit and mood journal", {"habit tracker", "mood diary"}, "Both are open."}},
        rig.clock};
    EXPECT_EQ(rig.model->ideas.untracked(), kept);
    EXPECT_TRUE(rig.model->ideasAreFresh());
    // The arrival count goes up only for ideas that came in while their reading was shown; the
    // failing and late answers below leave it at 0.
    EXPECT_EQ(rig.model->ideasArrival.untracked(), 1);
    EXPECT_EQ(rig.model->quota.untracked(), AIQuota{7});
    EXPECT_FALSE(rig.model->askingIdeas.untracked());
    EXPECT_FALSE(rig.model->ideasProblem.untracked());
    EXPECT_EQ(NicheStore::nicheIdeas(*rig.db, rig.run.id), kept);
    EXPECT_EQ(rig.scripted().requests().size(), 1u);

    // Read back by a model of a later process, they are not fresh.
    rig.remake("us");
    // The remade model shares only the database with the first one, so equal ideas here must have
    // been stored. Freshness belongs to the model that received the answer and is not stored.
    rig.await(rig.model->load());
    EXPECT_EQ(rig.model->ideas.untracked(), kept);
    EXPECT_FALSE(rig.model->ideasAreFresh());
}

TEST(NicheModelIdeas, FailuresBecomeProblemsAndTheQuotaFollows) {
    struct Case {
        std::string what;
        std::function<ScriptedAI::Step()> step;
        std::function<std::string()> problem;
        // True when the remembered quota of 4 must survive the failure. False when the request may
        // have used some of it, so the old number can't be trusted and the model must show none.
        bool quotaKept;
    };
    const std::vector<Case> cases = {
        {"every idea dropped",
         [] { return replyWith(R"({"ideas": [{"title": "X", "phrases": ["nothing of the run"]}]})"); },
         [] { return Strings::NicheScreen::noIdeaKept(); }, true},
        {"an error that may have counted", [] { return testing::failWith(AIError::busy()); },
         [] { return AIError::busy().message() + " " + Strings::AIService::mayHaveCounted(); }, false},
        {"an error that counted nothing", [] { return testing::failWith(AIError::offline()); },
         [] { return AIError::offline().message(); }, true},
        {"an answer of the wrong shape", [] { return replyWith("[]"); },
         [] {
             // An empty array parses as JSON but is not the expected object, and it is reported
             // like unreadable text. A reply did arrive, so the note that the request may have
             // counted is added.
             return AIError::unreadable(Strings::AI::notJSON()).message() + " " +
                    Strings::AIService::mayHaveCounted();
         },
         false},
        {"another error", [] { return testing::failWith(std::runtime_error("boom")); },
         [] { return Strings::Errors::plain(std::runtime_error("boom")); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IdeasRig rig({c.step()});
        // Ideas from before the failure, placed on the model directly, to show that a failed ask
        // leaves what is already on screen alone.
        const NicheIdeas::Idea earlier{"Earlier", {"habit tracker", "mood diary"}, ""};
        rig.model->ideas = NicheIdeas::Kept{rig.run.id, {earlier}, rig.clock};
        // Set both in the database and on the model. A missing quota afterwards then means it was
        // dropped, not that it was absent from the start.
        AIQuotaStore::remember(*rig.db, AIQuota{4});
        rig.model->quota = AIQuota{4};
        rig.await(rig.model->suggestIdeas());
        EXPECT_EQ(rig.model->ideasProblem.untracked(), c.problem());
        EXPECT_EQ(rig.model->ideas.untracked()->ideas, std::vector<NicheIdeas::Idea>{earlier});
        EXPECT_EQ(rig.model->quota.untracked(), c.quotaKept ? std::optional(AIQuota{4}) : std::nullopt);
        EXPECT_FALSE(rig.model->askingIdeas.untracked());
        // Still 0, because the earlier ideas did not arrive through an answer and the failed ask
        // brought none.
        EXPECT_EQ(rig.model->ideasArrival.untracked(), 0);
    }
}

TEST(NicheModelIdeas, AClientThatCannotBeMadeSendsNothing) {
    struct Case {
        std::string what;
        // Stands in for the agent and throws in each case, so the failure happens while the client
        // is being made, before there is anything to send with.
        std::function<std::shared_ptr<ProposalAI>()> make;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"an AI error", []() -> std::shared_ptr<ProposalAI> { throw AIError::offline(); },
         AIError::offline().message()},
        {"no token",
         []() -> std::shared_ptr<ProposalAI> { throw AINotConnected(AINotConnected::Kind::noToken); },
         Strings::AIService::notConnected()},
        {"another error", []() -> std::shared_ptr<ProposalAI> { throw std::runtime_error("no key"); },
         Strings::Errors::plain(std::runtime_error("no key"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IdeasRig rig(std::vector<ScriptedAI::Step>{});
        // Replaces the model the rig's constructor loaded. The seeded run is still in the
        // database, so the load below brings it back on screen; without openings the ask would be
        // refused before reaching the agent.
        rig.remake("us", [&](NicheModel::Services& made) {
            made.agent = [&](std::function<void(double)>) { return c.make(); };
        });
        rig.await(rig.model->load());
        rig.await(rig.model->suggestIdeas());
        // An exception from making the client ends as a problem text just like one from sending,
        // and none of these texts says that the request may have counted.
        EXPECT_EQ(rig.model->ideasProblem.untracked(), c.problem);
        EXPECT_FALSE(rig.model->askingIdeas.untracked());
    }
}

// An AI that tells a warm-up wait, then answers only once the test lets it.
class GatedAI final : public ProposalAI {
  public:
    // A pointer to the rig's callback, not a copy: the rig fills it in only when the model asks
    // for a client, which is after the test has set this.
    std::function<void(double)>* onWait = nullptr;
    std::promise<void> gate;
    // Initialised from the gate, so it has to be declared after it.
    std::shared_future<void> opened = gate.get_future().share();
    std::string source() const override { return "gated"; }
    AIReply send(const AIRequest&) override {
        // Both the pointer and the function behind it may be empty, and calling an empty
        // std::function would throw.
        if (onWait && *onWait)
            (*onWait)(20);
        // Holds the calling thread until the test opens the gate, which gives the test time to
        // show another reading while the request is still out.
        opened.wait();
        return replyWith(goodAnswer);
    }
};

TEST(NicheModelIdeas, AnAnswerForAReadingNoLongerShownIsStoredButNotShown) {
    auto gated = std::make_shared<GatedAI>();
    IdeasRig rig(gated);
    gated->onWait = &rig.onWait;
    // Seeded after the rig has loaded, so it is stored without being shown, ready to be opened
    // while the answer is pending.
    const NicheFinder::Run other = rig.seed("us", 6014, rig.today.adding(-3), End::finished, planner());

    // Started without waiting for its end, since the request can't finish before the gate opens
    // further down.
    startOnMain(rig.queue, rig.model->suggestIdeas());
    // The note appears only after the AI has reported its wait, so from here on the request is
    // known to be under way.
    ASSERT_TRUE(rig.until([&] { return rig.model->waitNote.untracked().has_value(); }));
    EXPECT_EQ(rig.model->waitNote.untracked(), Strings::AIService::warmingUp());
    EXPECT_TRUE(rig.model->askingIdeas.untracked());
    // A second ask while the first is under way does nothing.
    rig.await(rig.model->suggestIdeas());
    EXPECT_EQ(rig.made, 1);

    // The other reading must be on screen before the gate opens; the other way round, the answer
    // could arrive while its own reading is still shown.
    rig.await(rig.model->open(other.id));
    gated->gate.set_value();
    ASSERT_TRUE(rig.until([&] { return !rig.model->askingIdeas.untracked(); }));
    EXPECT_FALSE(rig.model->waitNote.untracked());
    EXPECT_FALSE(rig.model->ideas.untracked());
    EXPECT_FALSE(rig.model->ideasProblem.untracked());
    EXPECT_EQ(rig.model->ideasArrival.untracked(), 0);

    // The ideas were stored under the run they were asked for, so opening that run finds them.
    // They come from the database this time and are therefore not fresh.
    rig.await(rig.model->open(rig.run.id));
    ASSERT_TRUE(rig.model->ideas.untracked());
    EXPECT_EQ(rig.model->ideas.untracked()->ideas.size(), 1u);
    EXPECT_FALSE(rig.model->ideasAreFresh());
}

}  // namespace
}  // namespace quorvel
