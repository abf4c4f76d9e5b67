// The proposer page's view: its states, the field counters, the lit pieces, the keyword line and the
// write sheet, read from the JSON the page is sent.
#include <gtest/gtest.h>

#include <future>

#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/Observation.h"
#include "QuorvelCore/Strings/Listing.h"
#include "QuorvelCore/Strings/Proposer.h"
#include "QuorvelCore/Strings/SideNav.h"
#include "QuorvelModels/Proposer/ProposerModel.h"
#include "QuorvelModels/Proposer/ProposerPresenter.h"
#include "support/ModelHandle.h"
#include "support/ProposerRig.h"
#include "support/WaitLimit.h"

using namespace quorvel;
using namespace quorvel::testing;
using Piece = ProposerPresenter::Piece;

namespace {

// Checks what the presenter builds for the proposer page, in two ways. The small builders are
// called with literal values, which pins their counting, splitting and placeholder rules. The
// whole view is built from a model that the rig moves from state to state, and it must be asked
// for again after each change because a view already taken does not follow the model. JSON objects
// keep their keys in insertion order here, so comparing key lists fixes both which sections are
// present and their order.
std::vector<std::string> keys(const JSON& object) {
    std::vector<std::string> names;
    for (auto it = object.begin(); it != object.end(); ++it)
        names.push_back(it.key());
    return names;
}

// The rig's app as the user's own product, on the proposer page.
void onProposerPage(ProposerRig& rig) {
    TrackedApp mine = rig.app;
    rig.rig.handle().products = {product("Snap", true, {mine})};
    rig.rig.handle().storeAccounts = {Store::appStore};  // the rig's key
    rig.rig.handle().page = Page::proposer();
    // The view tests drive the proposer held by the window model, so it has to be given the rig's
    // services. They are taken as the rig stands now: a test that changes the rig later, for
    // instance its scripted AI, must assign them again.
    rig.rig.handle().proposer().services = rig.services();
}

}  // namespace

TEST(ProposerPresenterField, CountsCharactersAgainstTheSlotLimit) {
    struct Case {
        ListingSlot slot;
        std::optional<std::string> text;
        std::string count;
        bool over;
        double fill;
    };
    // Being over starts one past the limit, and the fill stops at 1: 31/30 is over with a fill of
    // 1.0, while 30/30 has the same fill and is not over. "Éditeur 📷" counts 9 (seven letters, a
    // space and one emoji), so neither bytes nor UTF-16 units are counted.
    const std::vector<Case> cases = {
        {ListingSlot::name, std::string(31, 'a'), "31/30", true, 1.0},
        {ListingSlot::name, std::string(30, 'a'), "30/30", false, 1.0},
        {ListingSlot::subtitle, "Éditeur 📷", "9/30", false, 9.0 / 30},
        {ListingSlot::keywords, "photo editor,filters", "20/100", false, 0.2},
        {ListingSlot::shortDescription, "", "0/80", false, 0.0},
    };
    for (const Case& c : cases) {
        // The last argument is the note for a field whose text is not known. Every case here has a
        // text, even the empty one, so the note must be left out.
        const JSON field = ProposerPresenter::field(c.slot, c.text, {}, {}, {}, "unknown");
        EXPECT_EQ(field["count"], c.count) << *c.text;
        EXPECT_EQ(field["over"], c.over) << *c.text;
        EXPECT_DOUBLE_EQ(field["fill"].get<double>(), c.fill) << *c.text;
        EXPECT_FALSE(field.contains("unknown"));
    }
    // No text is different from an empty text: an empty one counts "0/80", while a missing one has
    // no count or text at all, only the note and a fill of 0.
    const JSON unknown = ProposerPresenter::field(ListingSlot::keywords, std::nullopt, {}, {}, {},
                                                  Strings::Proposer::privateField());
    EXPECT_EQ(keys(unknown), (std::vector<std::string>{"slot", "label", "over", "unknown", "fill", "moves"}));
    EXPECT_EQ(unknown["unknown"], Strings::Proposer::privateField());
    EXPECT_EQ(unknown["fill"], 0);
}

TEST(ProposerPresenterField, WordsMovedElsewhereAreNotRemovedAndEachTargetHasOneLine) {
    // Three words have left the name. Two of them have a move to another slot, so only "lens"
    // remains as removed, and each move becomes a sentence for its own target.
    const JSON field =
        ProposerPresenter::field(ListingSlot::name, "Snap", {}, {"photo", "editor", "lens"},
                                 {{"photo", ListingSlot::keywords}, {"editor", ListingSlot::subtitle}}, "");
    EXPECT_EQ(field["removed"], "lens");
    EXPECT_EQ(field["removedLabel"], Strings::Proposer::removed());
    EXPECT_EQ(field["moves"], JSON::array({Strings::Proposer::movesToKeywords("photo"),
                                           Strings::Proposer::movesToSubtitle("editor")}));
}

TEST(ProposerPresenterPieces, LightsWholeWordsAndKeepsTheRestAsWritten) {
    // Matching ignores case but the piece keeps the spelling of the text: the word "photo" lights
    // "Photo". The space goes with the unlit piece that follows, so joining the pieces gives the
    // text back.
    EXPECT_EQ(ProposerPresenter::pieces("Photo Editor", {"photo"}),
              (std::vector<Piece>{{"Photo", true}, {" Editor", false}}));
    EXPECT_EQ(ProposerPresenter::pieces("Photo Editor", {}), (std::vector<Piece>{{"Photo Editor", false}}));
    // With words to look for, an empty text gives no piece; with none, the text is passed through
    // as one unlit piece, even when it is empty.
    EXPECT_EQ(ProposerPresenter::pieces("", {"photo"}), (std::vector<Piece>{}));
    EXPECT_EQ(ProposerPresenter::pieces("", {}), (std::vector<Piece>{{"", false}}));
    // "photographe" starts with the word but is not lit, because only a whole word matches.
    // Punctuation ends a word, so "photo!" lights without its mark.
    EXPECT_EQ(ProposerPresenter::pieces("photographe, photo!", {"photo"}),
              (std::vector<Piece>{{"photographe, ", false}, {"photo", true}, {"!", false}}));
    // Case is ignored for accented letters too, not just for ASCII.
    EXPECT_EQ(ProposerPresenter::pieces("Éclat", {"éclat"}), (std::vector<Piece>{{"Éclat", true}}));
}

TEST(ProposerPresenterShown, AKeywordLineBreaksOnlyAfterItsCommas) {
    // Spaces inside an item become no-break spaces and a zero-width space follows each comma, so a
    // line can wrap between items but not within one. An empty item gets the same treatment, as
    // "a,,b" shows.
    EXPECT_EQ(ProposerPresenter::shown("photo editor,filters", ListingSlot::keywords),
              "photo\u00A0editor,\u200Bfilters");
    EXPECT_EQ(ProposerPresenter::shown("a,,b", ListingSlot::keywords), "a,\u200B,\u200Bb");
    EXPECT_EQ(ProposerPresenter::shown("photo editor", ListingSlot::name), "photo editor");
}

TEST(ProposerPresenterDraftLine, TheKeywordLineKeepsItsItemsWholeAndLightsTheTargetWords) {
    // The count of 21 covers the text as the store would get it: 12 for "photo editor", 2 commas
    // and 7 for "filtres". The break characters added for display are not part of it.
    const DraftField row{"keywords", "Keywords", "photo editor,,filtres", 21, 100, "21/100",
                         {"photo"},  false};
    // The target is still found although a no-break space now follows it, and that space opens the
    // unlit piece. The fraction is 21 / 100.
    EXPECT_EQ(ProposerPresenter::draftLine(row),
              (JSON{{"id", "keywords"},
                    {"label", "Keywords"},
                    {"countText", "21/100"},
                    {"countHelp", Strings::Proposer::characters(21, 100)},
                    {"over", false},
                    {"fraction", 0.21},
                    {"pieces",
                     JSON::array({JSON{{"text", "photo"}, {"added", true}},
                                  JSON{{"text", "\u00A0editor,\u200B,\u200Bfiltres"}, {"added", false}}})},
                    {"isDescription", false},
                    {"long", false}}));
    // Any other field is shown as written.
    const JSON name =
        ProposerPresenter::draftLine({"name", "Name", "photo editor,x", 14, 30, "14/30", {}, false});
    EXPECT_EQ(name["pieces"], JSON::array({JSON{{"text", "photo editor,x"}, {"added", false}}}));
}

TEST(ProposerPresenterDraftLine, HowFullAFieldIsAndWhenADescriptionFolds) {
    struct Case {
        std::string what;
        std::string id;
        int64_t count;
        int64_t limit;
        bool over;
        double fraction;
        bool isLong;
    };
    // Each row sits on a boundary. 60 of 30 is capped at 1.0, and a limit of 0 gives a fraction of
    // 0.0 instead of a division, while still counting as over. A description folds from 281
    // characters, not at 280, and a text of 281 in any other field does not fold.
    const std::vector<Case> cases = {
        {"at its limit", "name", 30, 30, false, 1.0, false},
        {"twice its limit", "subtitle", 60, 30, true, 1.0, false},
        {"no limit", "title", 3, 0, true, 0.0, false},
        {"a description of 280", "description", 280, 4000, false, 0.07, false},
        {"a description of 281", "description", 281, 4000, false, 281.0 / 4000, true},
        {"a long text that is no description", "shortDescription", 281, 80, true, 1.0, false},
    };
    for (const Case& c : cases) {
        // The text is made as long as the count, so the two agree whichever of them the presenter
        // measures. Over is not passed in: it has to follow from the count and the limit.
        const DraftField row{c.id,
                             "",
                             std::string(static_cast<size_t>(c.count), 'a'),
                             c.count,
                             c.limit,
                             "",
                             {},
                             c.id == "description"};
        const JSON line = ProposerPresenter::draftLine(row);
        EXPECT_EQ(line["over"], c.over) << c.what;
        EXPECT_DOUBLE_EQ(line["fraction"].get<double>(), c.fraction) << c.what;
        EXPECT_EQ(line["isDescription"], c.id == "description") << c.what;
        EXPECT_EQ(line["long"], c.isLong) << c.what;
    }
}

TEST(ProposerPresenterSheet, OneRowPerPlannedChangeWithAPlaceholderForAnEmptyField) {
    // The empty middle part must vanish from the detail together with its separator, leaving "Snap
    // · French" with a single dot.
    const JSON sheet = ProposerPresenter::sheet("Prepare 2.1?", {"Snap", "", "French"}, "Now",
                                                {ListingChange{ListingSlot::subtitle, "", "Retouche"},
                                                 ListingChange{ListingSlot::keywords, "a,b", "c,d"}},
                                                "Nothing is submitted.");
    EXPECT_EQ(sheet["detail"], "Snap \u00B7 French");
    ASSERT_EQ(sheet["changes"].size(), 2u);
    // The placeholder is ordinary text, so beforeEmpty is what tells it apart from a listing that
    // really reads that way.
    EXPECT_EQ(sheet["changes"][0], (JSON{{"label", Strings::Listing::subtitle()},
                                         {"before", Strings::Proposer::empty()},
                                         {"beforeEmpty", true},
                                         {"after", "Retouche"}}));
    // Keyword values get the same break marks as elsewhere on the page, on both sides of the
    // change.
    EXPECT_EQ(sheet["changes"][1]["before"], "a,\u200Bb");
    EXPECT_EQ(sheet["changes"][1]["after"], "c,\u200Bd");
    EXPECT_EQ(keys(sheet), (std::vector<std::string>{"question", "detail", "nowColumn", "proposedColumn",
                                                     "changes", "note", "cancel", "prepare"}));
}

// Three states in turn: off the page, on the page with no product, and on the page with one. Only
// the last gives a view.
TEST(ProposerPresenterView, NoViewOffThePageOrWithNoAppAndTheAppsPageOnceItIsOnScreen) {
    ProposerRig rig;
    EXPECT_FALSE(ProposerPresenter::present(*rig.rig.model));
    rig.rig.handle().page = Page::proposer();
    // No app at all: the window's no-app state stands in for the page.
    EXPECT_FALSE(ProposerPresenter::present(*rig.rig.model));
    rig.rig.handle().products = {product("Snap", true, {rig.app})};
    rig.rig.handle().lastProductID = rig.rig.handle().products.untracked().front().id;
    const std::optional<JSON> view = ProposerPresenter::present(*rig.rig.model);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->at("eyebrow"), "App Store · " + rig.app.displayName());
    EXPECT_EQ(view->at("title"), Strings::SideNav::writeYourListing());
    EXPECT_EQ(view->at("glyphs"), (JSON{{"lock", 0xE2FA},
                                        {"lockOpen", 0xE306},
                                        {"arrowsClockwise", 0xE094},
                                        {"checkCircle", 0xE184},
                                        {"warningCircle", 0xE4E2},
                                        {"xCircle", 0xE4F8},
                                        {"warning", 0xE4E0},
                                        {"info", 0xE2CE}}));
}

// The first view once the page's task has read the app's languages, its facts still loading, has the
// whole head: the tabs, and the notes of the selected language.
TEST(ProposerPresenterView, TheFirstViewWhileTheFactsLoadHasTheTabs) {
    ProposerRig rig;
    onProposerPage(rig);
    ProposerModel& proposer = rig.rig.handle().proposer();
    // Holds the facts back until the test has looked at the view, so the loading state can be seen
    // without racing the load.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The capture copies the present service before the assignment replaces it, so build calls the
    // rig's own pack and not this wrapper.
    proposer.services.pack = [build = proposer.services.pack, released](
                                 const QuorvelDatabase& db, const TrackedApp& app,
                                 const ProposalLanguage& language, Day today) {
        // The wait has a limit, so a load that is never released still ends.
        released.wait_for(waitLimit);
        return build(db, app, language, today);
    };
    bool shown = false;
    // The lambda captures nothing and takes all it needs as parameters. It is a temporary, and
    // captures would be gone when the coroutine resumes, whereas parameters live in its frame. The
    // model and the flag are references, so both must outlast the task.
    startOnMain(rig.rig.queue, [](ProposerModel& model, TrackedApp app, bool& done) -> MainTask<void> {
        co_await model.show(app, false);
        done = true;
    }(proposer, rig.app, shown));
    ASSERT_TRUE(rig.rig.queue.runUntil(
        [&] { return proposer.phase.untracked() == ProposerModel::Phase::loading(); }, waitLimit));
    std::optional<JSON> view = ProposerPresenter::present(*rig.rig.model);
    // Released before the view is asserted, so a failing check does not leave the load waiting.
    release.set_value();
    ASSERT_TRUE(view);
    EXPECT_EQ(keys(*view), (std::vector<std::string>{"eyebrow", "title", "intro", "tabs", "alsoShown",
                                                     "loading", "glyphs"}));
    ASSERT_EQ((*view)["tabs"].size(), 1u);
    EXPECT_EQ((*view)["tabs"][0]["locale"], "fr-FR");
    EXPECT_EQ((*view)["tabs"][0]["selected"], true);
    EXPECT_EQ((*view)["loading"], true);
    // Waits for the task to end, both to see the loaded view and because the task writes to a
    // local of this test.
    ASSERT_TRUE(rig.rig.queue.runUntil([&] { return shown; }, waitLimit));
    EXPECT_TRUE(ProposerPresenter::present(*rig.rig.model)->contains("live"));
}

TEST(ProposerPresenterView, ReadingThenTheLiveListingWithTheAskBarThenTheProposal) {
    ProposerRig rig;
    onProposerPage(rig);
    ProposerModel& proposer = rig.rig.handle().proposer();
    // Entering only puts the model in its reading state. No language is known yet, so the view has
    // its tabs key but not the notes under it.
    proposer.enter(rig.app);
    std::optional<JSON> view;
    bool toldOfChange = false;
    // Whatever the presenter reads inside the first function is watched, and a later change to it
    // calls the second. The flag therefore shows that the view depends on the languages or the
    // selection.
    Observation::track([&] { view = ProposerPresenter::present(*rig.rig.model); },
                       [&] { toldOfChange = true; });
    EXPECT_EQ(keys(*view),
              (std::vector<std::string>{"eyebrow", "title", "intro", "tabs", "loading", "glyphs"}));
    EXPECT_EQ((*view)["loading"], true);
    // The head is the same in every state: the languages, read while the app still reads, bring
    // their tabs and notes into the reading view at once, and the page is told to ask for it again.
    proposer.languages = {ProposalLanguage("fr", "fr-FR")};
    proposer.selected = ProposalLanguage("fr", "fr-FR");
    EXPECT_TRUE(toldOfChange);
    view = ProposerPresenter::present(*rig.rig.model);
    EXPECT_EQ(keys(*view), (std::vector<std::string>{"eyebrow", "title", "intro", "tabs", "alsoShown",
                                                     "loading", "glyphs"}));
    EXPECT_EQ((*view)["tabs"].size(), 1u);
    EXPECT_EQ((*view)["tabs"][0]["selected"], true);
    EXPECT_EQ((*view)["loading"], true);

    rig.run(proposer.show(rig.app, false));
    view = ProposerPresenter::present(*rig.rig.model);
    // With the listing read and no proposal yet, the live fields come with the ask bar. Once there
    // is a proposal, the ask bar gives way to the proposal, why and footer sections.
    EXPECT_EQ(keys(*view), (std::vector<std::string>{"eyebrow", "title", "intro", "tabs", "alsoShown",
                                                     "loading", "live", "ask", "glyphs"}));
    EXPECT_EQ((*view)["eyebrow"], "App Store \u00B7 " + rig.app.displayName());
    EXPECT_EQ((*view)["tabs"][0]["locale"], "fr-FR");
    EXPECT_EQ((*view)["tabs"][0]["selected"], true);
    const JSON& name = (*view)["live"]["fields"][0];
    EXPECT_EQ(keys(name), (std::vector<std::string>{"slot", "label", "freeze", "count", "over", "countHelp",
                                                    "text", "fill", "moves"}));
    EXPECT_EQ((*view)["live"]["chips"][0]["place"], "3");
    EXPECT_EQ((*view)["ask"]["enabled"], true);
    // Before a proposal exists the page has no table to offer, even though the live listing is on
    // screen.
    EXPECT_FALSE(rig.rig.handle().currentTable());

    // The script holds a single reply, enough for the one proposal asked for below. The services
    // are assigned again so that the proposer uses this AI.
    rig.ai = std::make_shared<ScriptedAI>(std::vector<ScriptedAI::Step>{replyOf(cleanAnswer())});
    proposer.services = rig.services();
    rig.run(proposer.propose(false));
    view = ProposerPresenter::present(*rig.rig.model);
    EXPECT_EQ(keys(*view),
              (std::vector<std::string>{"eyebrow", "title", "intro", "tabs", "alsoShown", "loading", "live",
                                        "proposal", "why", "footer", "glyphs"}));
    EXPECT_EQ((*view)["proposal"]["title"], Strings::Proposer::aiProposal());
    EXPECT_EQ((*view)["proposal"]["chips"][0]["word"], "photo");
    EXPECT_EQ((*view)["footer"]["prepareEnabled"], true);
    EXPECT_EQ((*view)["footer"]["note"], Strings::Proposer::prepareAppStoreNote());
    // Without an App Store Connect key the button says so before anything is read or confirmed.
    rig.rig.handle().storeAccounts = {};
    view = ProposerPresenter::present(*rig.rig.model);
    EXPECT_EQ((*view)["footer"]["prepareEnabled"], false);
    EXPECT_EQ((*view)["footer"]["note"], Strings::Proposer::connectAppStoreFirst());
    EXPECT_EQ((*view)["footer"]["prepareHelp"], Strings::Proposer::connectAppStoreFirst());
    // The account is put back for the table and write sheet checks that follow.
    rig.rig.handle().storeAccounts = {Store::appStore};
    view = ProposerPresenter::present(*rig.rig.model);
    // The shown proposal is the page's table to copy and export.
    ASSERT_TRUE(rig.rig.handle().currentTable());
    EXPECT_EQ(rig.rig.handle().currentTable(), proposer.table());

    rig.run(proposer.askPrepare());
    view = ProposerPresenter::present(*rig.rig.model);
    ASSERT_TRUE(view->contains("sheet"));
    // One row for each change the rig planned. Asking has only opened the sheet, so there is no
    // outcome to show yet.
    EXPECT_EQ((*view)["sheet"]["changes"].size(), rig.planned.size());
    EXPECT_FALSE(view->contains("outcome"));
}

TEST(ProposerPresenterView, AnAppNotOutOpensOnTheDraftEditor) {
    ProposerRig rig;
    onProposerPage(rig);
    // The app's id in this set is what marks it as not out, and show is given true to match.
    rig.rig.handle().unreleased = {*rig.app.id};
    ProposerModel& proposer = rig.rig.handle().proposer();
    rig.run(proposer.show(rig.app, true));
    const std::optional<JSON> view = ProposerPresenter::present(*rig.rig.model);
    ASSERT_TRUE(view->contains("draft"));
    EXPECT_FALSE(view->contains("live"));
    EXPECT_FALSE(view->contains("message"));
    const JSON& draft = (*view)["draft"];
    EXPECT_EQ(draft["loading"], false);
    EXPECT_EQ(draft["ask"]["enabled"], false);  // no brief yet
    EXPECT_EQ(draft["briefCount"]["count"], "0/500");
    EXPECT_EQ(draft["tabs"][0]["code"], "FR-FR");
    EXPECT_FALSE(draft.contains("footnote"));  // no quota known, and the app is in its store's console
    proposer.quota = AIQuota{5};
    EXPECT_EQ(ProposerPresenter::present(*rig.rig.model)->at("draft")["footnote"],
              "5 proposals left this month");

    // A proposal's lines: the store's three fields, then its long description to fold.
    Proposal proposal;
    proposal.appID = *rig.app.id;
    proposal.locale = "fr-FR";
    proposal.facts = rig.facts;
    proposal.text = ListingText{
        Store::appStore, {{ListingSlot::name, "Snap Photo"}, {ListingSlot::keywords, "photo cadre,album"}}};
    // One target lights its word in two fields: "Photo" in the name and "photo" in the keywords,
    // each kept in its own case.
    proposal.targets = {ProposalTarget{"Photo", 11, "rang 3"}};
    // 300 characters is past the 280 at which a description folds, so the last line is expected to
    // be long.
    proposal.longDescription = std::string(300, 'd');
    proposer.proposal = proposal;
    const JSON lines = ProposerPresenter::present(*rig.rig.model)->at("draft")["fields"];
    ASSERT_EQ(lines.size(), 4u);
    std::vector<std::string> ids;
    for (const JSON& line : lines)
        ids.push_back(line["id"]);
    EXPECT_EQ(ids, (std::vector<std::string>{"name", "subtitle", "keywords", "description"}));
    EXPECT_EQ(lines[0]["pieces"], JSON::array({JSON{{"text", "Snap "}, {"added", false}},
                                               JSON{{"text", "Photo"}, {"added", true}}}));
    EXPECT_EQ(lines[2]["pieces"], JSON::array({JSON{{"text", "photo"}, {"added", true}},
                                               JSON{{"text", "\u00A0cadre,\u200Balbum"}, {"added", false}}}));
    EXPECT_EQ(lines[3]["countText"], "300/4,000");
    EXPECT_EQ(lines[3]["long"], true);
    EXPECT_EQ(lines[3]["isDescription"], true);
}

TEST(ProposerPresenterView, AnAppNotOutWithNoKeywordSaysSoInsteadOfLoading) {
    for (const Store store : {Store::appStore, Store::googlePlay}) {
        SCOPED_TRACE(std::string(storedValue(store)));
        // A new rig for each store, so the second pass starts without the first one's model or
        // database state.
        ProposerRig rig;
        const TrackedApp draft =
            rig.rig.db().upsert(TrackedApp{std::nullopt, store, "draft-sleep", "Sleep Diary", true, {}});
        rig.rig.handle().products = {product("Sleep Diary", true, {draft})};
        rig.rig.handle().store = store;
        rig.rig.handle().page = Page::proposer();
        rig.rig.handle().unreleased = {*draft.id};
        ProposerModel& proposer = rig.rig.handle().proposer();
        proposer.services = rig.services();
        rig.run(proposer.show(draft, true));
        const std::optional<JSON> view = ProposerPresenter::present(*rig.rig.model);
        ASSERT_TRUE(view);
        EXPECT_FALSE(view->contains("draft"));
        // Loading must be false: the facts have nothing to be built from, so the page gives a
        // message that depends on the store instead of waiting.
        EXPECT_EQ((*view)["loading"], false);
        EXPECT_EQ((*view)["message"], store == Store::googlePlay ? Strings::Proposer::noKeywordPlay()
                                                                 : Strings::Proposer::noKeywordAppStore());
    }
}

TEST(ProposerPresenterBrief, CountsTheTrimmedTextAgainstFiveHundred) {
    // The spaces at both ends are dropped before counting and before comparing: "Un carnet" is 9
    // characters and equals the second argument, so nothing has changed.
    EXPECT_EQ(ProposerPresenter::briefCount("  Un carnet  ", "Un carnet"),
              (JSON{{"length", 9}, {"count", "9/500"}, {"over", false}, {"changed", false}}));
    // 501 is the first length over the limit of 500.
    EXPECT_EQ(ProposerPresenter::briefCount(std::string(501, 'a'), "")["over"], true);
    EXPECT_EQ(ProposerPresenter::briefCount("b", "a")["changed"], true);
}
