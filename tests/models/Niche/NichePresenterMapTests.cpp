// The map and ideas blocks of the niche page view: the drawing for the page's width, the empty
// notes, dots with their colours and callouts, the marks during a run, the phrases a live stage has
// not revealed, and the ideas block while asking, before any idea and when asking is unavailable.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/NicheScreen.h"
#include "QuorvelCore/Strings/Proposer.h"
#include "QuorvelModels/Niche/NicheModel.h"
#include "QuorvelModels/Niche/NichePageState.h"
#include "QuorvelModels/Niche/NichePresenter.h"
#include "models/Niche/NicheRig.h"

namespace quorvel {
namespace {

using End = NicheFinder::Run::End;
using testing::NicheRig;
using testing::PhraseSeed;
using testing::planner;

// Builds a view from the model as it stands at the call. Tests therefore change the model or the
// page state first and then call this again to see the effect.
NichePresenter::View present(const NicheRig& rig, const NichePageState& state = {}) {
    return NichePresenter::present(*rig.model, state, rig.today);
}

TEST(NichePresenterMap, AFreshPageDrawsAnEmptyMapOfTheDefaultSize) {
    NicheRig rig;
    const NichePresenter::View view = present(rig);
    // The default size already follows the 64 to 45 proportion used below: 640 / (64 / 45) = 450.
    EXPECT_EQ(view.map.width, 640);
    EXPECT_EQ(view.map.height, 450);
    // The plot is given as x, y, width and height. It ends at 52 + 576 = 628 across and 36 + 370 =
    // 406 down, which leaves 12 on the right and 44 at the bottom of the 640 by 450 map.
    EXPECT_EQ(view.map.plot, (NicheRect{52, 36, 576, 370}));
    ASSERT_TRUE(view.map.empty);
    EXPECT_EQ(view.map.empty->text, Strings::NicheScreen::emptyMap());
    // The note is centred across the plot, at 340, and placed 72% of the way down it, at 36 +
    // 266.4 = 302.4.
    EXPECT_DOUBLE_EQ(view.map.empty->x, 52 + 288);
    EXPECT_DOUBLE_EQ(view.map.empty->y, 36 + 370 * 0.72);
    EXPECT_EQ(view.map.empty->width, 340);
    EXPECT_EQ(view.map.legends.size(), 2u);
    EXPECT_EQ(view.map.legends[0].hue, Hue::signal);
    EXPECT_EQ(view.map.legends[1].hue, Hue::graphite);
    EXPECT_EQ(view.map.hitSlop, 5);
    const JSON json = view;
    // Optional parts without a value are left out of the JSON, so a reader of it has to test for
    // the key and not for null.
    EXPECT_FALSE(json.contains("ideas"));
    EXPECT_FALSE(json["map"].contains("selected"));
    EXPECT_EQ(json["map"]["legends"][0]["hue"], "signal");

    NichePageState narrow;
    // A width below 1 is raised to 1, so a page that has hardly any room yet still gives a usable
    // drawing size.
    narrow.mapWidth = 0.25;
    EXPECT_EQ(present(rig, narrow).map.width, 1);
    narrow.mapWidth = 912;
    // The height follows the width: 912 × 45 / 64 = 641.25, which is why it is compared as a
    // double.
    EXPECT_DOUBLE_EQ(present(rig, narrow).map.height, 912 / (64.0 / 45.0));
}

TEST(NichePresenterMap, AReadingIsDrawnWithColouredDotsCalloutsAndLabels) {
    NicheRig rig;
    std::vector<PhraseSeed> seeds = planner();
    // The added phrase is long enough to push its callout to the widest box allowed, a case the
    // other phrases need not reach. It goes last so that seeds.back() finds it again below.
    seeds.push_back({"an open phrase with a very long name that no callout line can hold in its width at all",
                     80, 10, 5});
    rig.seed("us", 6014, rig.today.adding(-1), End::finished, seeds);
    rig.await(rig.model->load());
    const NichePresenter::View view = present(rig);

    EXPECT_FALSE(view.map.empty);
    EXPECT_FALSE(view.map.running);
    EXPECT_TRUE(view.map.pending.empty());
    // Each seeded phrase has the figures it needs for a place on the map, so none may be missing
    // or pending.
    ASSERT_EQ(view.map.dots.size(), seeds.size());
    for (const NichePresenter::DotView& dot : view.map.dots) {
        SCOPED_TRACE(dot.base.term);
        // Colour tells only whether a dot is in open ground. The zones outside it share one hue,
        // the same two that the legends use.
        EXPECT_EQ(dot.hue, dot.base.zone == NicheMap::Zone::openGround ? Hue::signal : Hue::graphite);
        ASSERT_TRUE(dot.callout);
        EXPECT_EQ(dot.callout->base.title, dot.base.term);
        EXPECT_LE(dot.callout->box.width, 284);
        // The height is the same for each callout, 64 + 36 = 100, whatever its term; only the
        // width varies, up to 284.
        EXPECT_EQ(dot.callout->box.height, 16 * 4 + 36);
    }
    EXPECT_EQ(view.map.dots.back().base.term, "habit tracker");  // the best open-ground dot last
    // Drawing order differs from seeding order, so the long phrase is looked up by its term.
    const auto longest = std::ranges::find_if(view.map.dots, [&](const NichePresenter::DotView& dot) {
        return dot.base.term == seeds.back().term;
    });
    // The cap is reached exactly here, which shows that the limit checked in the loop is really
    // applied.
    EXPECT_EQ(longest->callout->box.width, 284);
    EXPECT_EQ(view.map.selected, rig.model->selected.untracked());
    // The first number is the planner's five searches plus the long phrase added above.
    EXPECT_EQ(view.map.summary, Strings::NicheScreen::summary(6, 3));
    EXPECT_FALSE(view.map.labels.empty());
    // Labels are limited to five while six dots are drawn, so at least one dot has to go without.
    EXPECT_LE(view.map.labels.size(), 5u);
    const JSON callout = JSON(view)["map"]["dots"][0]["callout"];
    EXPECT_EQ(callout.size(), 6u);  // title, lines, then the box's x, y, width and height
    EXPECT_TRUE(callout.contains("lines") && callout.contains("height"));
}

TEST(NichePresenterMap, ARepeatedOrdinalTakesItsCalloutFromTheFirstPhrase) {
    NicheRig rig;
    // The reading is put on the model directly, because the point is a pair of phrases sharing
    // ordinal 3. Both must still be drawn: callouts are looked up by ordinal, and a repeated one
    // must neither drop a dot nor replace the callout found first.
    NicheFinder::Result reading;
    reading.phrases = {testing::phraseOf(3, {"first", 60, 20, 10}),
                       testing::phraseOf(3, {"second", 40, 900, 5})};
    rig.model->result = reading;
    const NichePresenter::View view = present(rig);
    ASSERT_EQ(view.map.dots.size(), 2u);
    for (const NichePresenter::DotView& dot : view.map.dots)
        EXPECT_EQ(dot.callout->base.title, "first");
}

TEST(NichePresenterMap, DuringARunThePlotWaitsForDotsAndMarksThePending) {
    NicheRig rig;
    // The reading has no end yet. Two phrases have search figures but no popularity, so they can't
    // be placed as dots; the third has neither.
    rig.seed("us", 6014, rig.today, std::nullopt,
             {{"waiting one", std::nullopt, 300}, {"waiting two", std::nullopt, 20}, {"not searched"}});
    rig.await(rig.model->load());
    // Setting the niche on the model is enough to put the view in its running state; no reading is
    // started.
    rig.model->running = NicheRig::niche("us", 6014);
    const NichePresenter::View view = present(rig);
    ASSERT_TRUE(view.map.empty);
    EXPECT_EQ(view.map.empty->text, Strings::NicheScreen::dotsComing());
    EXPECT_TRUE(view.map.running);
    // Only phrases that wait for nothing but their popularity are marked, so "not searched" adds
    // nothing to the count.
    ASSERT_EQ(view.map.pending.size(), 2u);
    EXPECT_GT(view.map.pending[0], view.map.pending[1]);  // by ordinal: the harder phrase first
}

TEST(NichePresenterMap, APhraseALiveStageHasNotRevealedIsNeitherDrawnNorListed) {
    NicheRig rig;
    rig.seed("us", 6014, rig.today.adding(-1), End::finished, planner());
    rig.await(rig.model->load());
    NichePageState state;
    // Two phrases count as revealed although the finished reading holds more. The limit has to act
    // on the map, the list and the order alike, or a phrase would show in one before the others.
    state.revealed = 2;
    const NichePresenter::View view = present(rig, state);
    // Sets are compared because dots and rows are each sorted in their own way; only which phrases
    // appear matters here.
    std::set<int64_t> drawn;
    for (const NichePresenter::DotView& dot : view.map.dots)
        drawn.insert(dot.base.id);
    // Phrases 1 and 2 have difficulties 33 and 26, against 49 for phrase 0 and 59 for phrase 4.
    EXPECT_EQ(drawn, (std::set<int64_t>{1, 2}));  // the two easiest measured phrases
    std::set<int64_t> listed;
    for (const NichePresenter::Row& row : view.openings.rows)
        listed.insert(row.base.id);
    EXPECT_EQ(listed, drawn);
    // Here a vector is compared, so the listed order counts as well as the content.
    EXPECT_EQ(NichePresenter::order(*rig.model, state), (std::vector<int64_t>{1, 2}));
}

TEST(NichePresenterIdeas, TheBlockFollowsAskingKeptIdeasAndWhyAskingWaits) {
    NicheRig rig;
    // Supplying an agent function is what makes asking available in this rig. It returns null,
    // which does not disable the button, since the view is drawn without an agent having to be
    // produced.
    rig.remake("us", [](NicheModel::Services& services) {
        services.agent = [](std::function<void(double)>) -> std::shared_ptr<ProposalAI> { return nullptr; };
    });
    const NicheFinder::Run run = rig.seed("us", 6014, rig.today.adding(-1), End::finished, planner());
    rig.await(rig.model->load());

    // The block appears once a reading is loaded; a fresh page has none. Before any idea it
    // explains itself, offers a primary button and draws three placeholders.
    NichePresenter::Ideas ideas = *present(rig).ideas;
    EXPECT_EQ(ideas.lead, Strings::NicheScreen::ideasLead());
    EXPECT_FALSE(ideas.byline);
    ASSERT_TRUE(ideas.ask);
    EXPECT_EQ(ideas.ask->title, Strings::NicheScreen::suggest());
    EXPECT_TRUE(ideas.ask->primary);
    EXPECT_TRUE(ideas.ask->enabled);
    EXPECT_EQ(ideas.skeletons, 3);

    // While the agent is being asked, the waiting text stands in for the button, the lead and the
    // byline together.
    rig.model->askingIdeas = true;
    ideas = *present(rig).ideas;
    EXPECT_EQ(ideas.waiting, Strings::Proposer::thinkingAWhile());
    EXPECT_FALSE(ideas.ask || ideas.lead || ideas.byline);
    // A note from the model takes precedence over the general waiting text.
    rig.model->waitNote = std::string("warming up");
    EXPECT_EQ(present(rig).ideas->waiting, "warming up");
    // Asking must end before the next step, because the button is absent while it lasts and the
    // checks below read its title.
    rig.model->askingIdeas = false;

    // The ideas carry the id of the loaded run, which ties them to the reading on show.
    rig.model->ideas =
        NicheIdeas::Kept{run.id, {{"A habit journal", {"habit tracker", "mood diary"}, "Open."}}, rig.clock};
    ideas = *present(rig).ideas;
    ASSERT_EQ(ideas.rows.size(), 1u);
    EXPECT_EQ(ideas.rows[0].planHelp, Strings::NicheScreen::planThisAppHelp("A habit journal"));
    ASSERT_TRUE(ideas.rows[0].prefill);
    // Each row carries its own prefill, with the idea's title as the name and its phrases in their
    // given order.
    EXPECT_EQ(ideas.rows[0].prefill->name, "A habit journal");
    EXPECT_EQ(ideas.rows[0].prefill->phrases, (std::vector<std::string>{"habit tracker", "mood diary"}));
    EXPECT_TRUE(ideas.byline);
    EXPECT_FALSE(ideas.lead);
    // With ideas on show the button stays but changes its wording and is no longer the primary
    // one, and the byline takes the place of the lead.
    EXPECT_EQ(ideas.ask->title, Strings::NicheScreen::suggestOthers());
    EXPECT_FALSE(ideas.ask->primary);

    // With no proposals left the button is kept and disabled, and its note gives the model's own
    // reason.
    rig.model->quota = AIQuota{0};
    ideas = *present(rig).ideas;
    EXPECT_FALSE(ideas.ask->enabled);
    EXPECT_EQ(ideas.ask->note, rig.model->ideasUnavailable());
}

}  // namespace
}  // namespace quorvel
