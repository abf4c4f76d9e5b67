// The requests of the ideas page, the plan sheet, briefs and the launch plan, through the session:
// their failure lines and what they answer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Search/WordIdea.h"
#include "QuorvelCore/Strings/Plan.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelModels/AppModel/IdeasSlot.h"
#include "QuorvelModels/PlanAppForm/PlanAppForm.h"
#include "support/LiveServerTest.h"
#include "support/MainAwait.h"
#include "support/ModelHandle.h"
#include "support/RecordBuilders.h"
#include "support/ScopedVariable.h"
#include "support/ScriptedTransport.h"
#include "support/ServerRig.h"
#include "support/TempFolder.h"
#include "support/Values.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// Gives each test a session on the launch plan page with one followed app marked unreleased, and
// sends it requests as raw lines, so that reading the line is tested along with the answer.
class PlanRequests : public LiveServerTest {
  protected:
    PlanRequests() : LiveServerTest("keldra-planrequests") {}
    TrackedApp draft;

    void SetUp() override {
        LiveServerTest::SetUp();
        QuorvelDatabase& db = *rig.handle().runtime()->db;
        draft = followApp(db, Store::appStore, "draft-0a1b2c3d", "Soon", true);
        // The mark goes into the database before the refresh, because the products read further
        // down are those the refresh leaves.
        StoreAppStore::setUnreleased(db, *draft.id, true);
        // A failed assertion returns from SetUp, so at(0) below isn't reached after a refresh that
        // failed.
        ASSERT_TRUE(awaitOnMain(rig.queue, rig.handle().refresh()));
        rig.handle().lastProductID = rig.handle().products.untracked().at(0).id;
        rig.handle().page = Page::launchPlan();
        rig.serve();
    }
    // The answer to the request line, without its id.
    JSON answer(const std::string& line) {
        // Messages of earlier requests have to go first: the loop below takes the first message
        // that has an id, whichever request it belongs to.
        rig.clear();
        rig.handle(line);
        rig.serve();
        // Each message is copied so that its id can be erased; those without an id are passed
        // over. With the id gone, tests may number their lines freely.
        for (JSON message : rig.messages())
            if (message.contains("id")) {
                message.erase("id");
                return message;
            }
        // This marks the test as failed but doesn't stop it; the caller goes on with an empty
        // JSON.
        ADD_FAILURE() << "no answer to " << line;
        return JSON();
    }
    // Both helpers build the whole expected message, so a comparison also fails on a field too
    // many.
    static JSON error(const std::string& text) { return JSON({{"error", text}}); }
    static JSON done() { return JSON::parse(R"({"result":{"done":true}})"); }
};

}  // namespace

// The lines fail for different reasons: params left out, a value of the wrong type, or one the
// session can't place. With no sheet open, an edit with a proper name gets the same line as a
// malformed edit.
TEST_F(PlanRequests, TheirFailureLines) {
    struct Case {
        const char* line;
        const char* error;
    };
    const std::vector<Case> cases = {
        {R"({"id":1,"method":"planEdit","params":{"name":"x"}})", "planEdit: what?"},
        {R"({"id":1,"method":"planCreate"})", "planCreate: no sheet"},
        {R"({"id":1,"method":"launchPlanStep"})", "launchPlanStep: which?"},
        {R"({"id":1,"method":"launchPlanStep","params":{"action":"publish"}})", "launchPlanStep: which?"},
        {R"({"id":1,"method":"saveBrief"})", "saveBrief: which app?"},
        {R"({"id":1,"method":"ideasSearch","params":{"seed":7}})", "ideasSearch: which word?"},
        {R"({"id":1,"method":"ideasCountry","params":{"country":"fr"}})", "ideasCountry: which?"},
        {R"({"id":1,"method":"ideaMeasure","params":{"id":"notes"}})", "ideaMeasure: which?"},
        {R"({"id":1,"method":"ideaTrack"})", "ideaTrack: which?"},
    };
    // All cases run in one session, so the later ones count on the earlier ones having opened no
    // sheet.
    for (const Case& c : cases)
        EXPECT_EQ(answer(c.line), error(c.error)) << c.line;
    // Reading the sheet when none is open isn't a failure: the result is null.
    EXPECT_EQ(answer(R"({"id":1,"method":"planSheet"})"), JSON({{"result", nullptr}}));
}

// planApp opens the sheet, planEdit changes it, planSheet reads it and planCancel closes it, so
// the order of the lines matters.
TEST_F(PlanRequests, TheSheetOpensAndTakesOneEditAtATime) {
    EXPECT_EQ(answer(R"({"id":1,"method":"planApp","params":{"name":"Later","phrases":["a","a"]}})"), done());
    JSON sheet = answer(R"({"id":2,"method":"planSheet"})")["result"];
    EXPECT_EQ(sheet["name"]["text"], "Later");
    // The phrases are joined with a comma and a space, and a repeated one is kept.
    EXPECT_EQ(sheet["keywords"]["text"], "a, a");
    EXPECT_EQ(answer(R"({"id":3,"method":"planEdit","params":{"name":5}})"), error("planEdit: what?"));
    // Two fields in one edit are no failure, but just the name is taken, although the brief stands
    // first in the line; the brief is still empty below.
    EXPECT_EQ(answer(R"({"id":4,"method":"planEdit","params":{"brief":"Recipes","name":"Soon 2"}})"), done());
    sheet = answer(R"({"id":5,"method":"planSheet"})")["result"];
    EXPECT_EQ(sheet["name"]["text"], "Soon 2");
    EXPECT_EQ(sheet["brief"]["text"], "");
    EXPECT_EQ(answer(R"({"id":6,"method":"planCancel"})"), done());
    EXPECT_EQ(answer(R"({"id":7,"method":"planSheet"})"), JSON({{"result", nullptr}}));
}

TEST_F(PlanRequests, ABriefIsSavedCountedAndShownInThePlan) {
    JSON saved = JSON::object();
    saved["text"] = Strings::Plan::saved();
    saved["succeeded"] = true;
    // The outer spaces are gone when the plan shows the brief.
    EXPECT_EQ(answer(R"({"id":1,"method":"saveBrief","params":{"text":"  Recipes for one "}})"),
              JSON({{"result", saved}}));
    const JSON plan = answer(R"({"id":2,"method":"launchPlan"})")["result"]["plan"];
    EXPECT_EQ(plan["brief"], "Recipes for one");
    EXPECT_EQ(plan["steps"][0]["state"], "done");
    // The text of the request is counted: 7 + 1 + 3 + 1 + 3 makes 15. It equals the saved brief,
    // so changed is false.
    EXPECT_EQ(answer(R"({"id":3,"method":"briefCount","params":{"text":"Recipes for one"}})"),
              JSON::parse(R"({"result":{"length":15,"count":"15/500","over":false,"changed":false}})"));
    // Without a text there is still an answer, and it counts as changed because a brief is saved.
    EXPECT_EQ(answer(R"({"id":4,"method":"briefCount"})")["result"]["changed"], true);
    // findMore moves the session to the ideas page, and from there the launch plan answers null,
    // so this step has to come last.
    EXPECT_EQ(answer(R"({"id":5,"method":"launchPlanStep","params":{"action":"findMore"}})"), done());
    EXPECT_EQ(rig.handle().page.untracked(), Page::ideas());
    EXPECT_EQ(answer(R"({"id":6,"method":"launchPlan"})"), JSON({{"result", nullptr}}));
}

// A brief is stored, shown and sent on as typed: lines of what is drawn, or refused as a note is; so is
// a planned app whose name, brief or keywords hold what isn't drawn.
TEST_F(PlanRequests, ABriefOrAPlanHoldingWhatIsNotDrawnIsRefused) {
    // Several kinds of characters at once. The line break isn't a reason by itself, as the
    // accepted brief below has one too.
    const std::string hidden = "K1x\u202E\u200B\x1b\u2028\ny";
    const std::string reason =
        "it holds a character that isn\u2019t shown (a control, direction or zero-width character)";
    JSON brief = JSON::object();
    brief["method"] = "saveBrief";
    brief["params"] = {{"text", hidden}};
    brief["id"] = 1;
    const JSON refused = answer(brief.dump());
    EXPECT_EQ(refused["result"]["succeeded"], false) << refused.dump();
    EXPECT_EQ(refused["result"]["text"], "Couldn\u2019t save: " + reason) << refused.dump();
    // A refused brief leaves nothing behind in the plan.
    EXPECT_EQ(answer(R"({"id":2,"method":"launchPlan"})")["result"]["plan"]["brief"], "");
    // U+FE0F has no shape of its own, yet it is accepted after the heart it styles.
    brief["params"] = {{"text", "Recipes for one\nand for two \u2764\uFE0F"}};
    EXPECT_EQ(answer(brief.dump())["result"]["succeeded"], true);

    // Each pass puts the hidden text into one field and plain text into the others, so the refusal
    // can come from that field alone.
    for (const char* field : {"name", "brief", "keywords"}) {
        SCOPED_TRACE(field);
        const size_t apps = rig.handle().runtime()->db->apps().size();
        const std::string which = field;
        // Here phrases is a single string, where the sheet test sends a list; planApp takes
        // either.
        JSON plan = {{"name", which == "name" ? hidden : "Later"},
                     {"phrases", which == "keywords" ? hidden : "habit"},
                     {"country", "us"}};
        EXPECT_EQ(answer(JSON({{"id", 3}, {"method", "planApp"}, {"params", plan}}).dump()), done());
        const JSON edit = {{"brief", which == "brief" ? hidden : "Recipes"}};
        EXPECT_EQ(answer(JSON({{"id", 3}, {"method", "planEdit"}, {"params", edit}}).dump()), done());
        // planCreate answers done even when it refuses. The reason is read from the sheet, and the
        // unchanged number of apps shows that nothing was added.
        EXPECT_EQ(answer(R"({"id":4,"method":"planCreate"})"), done());
        const JSON sheet = answer(R"({"id":5,"method":"planSheet"})")["result"];
        EXPECT_EQ(sheet.value("refusal", ""), "Couldn\u2019t add it: " + reason) << sheet.dump();
        EXPECT_EQ(sheet["canCreate"], false);
        EXPECT_EQ(rig.handle().runtime()->db->apps().size(), apps);
        // Closes the refused sheet so that the next field starts from a new one.
        EXPECT_EQ(answer(R"({"id":6,"method":"planCancel"})"), done());
    }
}

TEST_F(PlanRequests, TheIdeasRequestsFindTheirIdeaByItsKeyExactly) {
    rig.handle().page = Page::ideas();
    // Puts a finished search into the app's slot by hand, so there is an idea to look up without
    // searching.
    rig.handle().editIdeas(*draft.id, [&](IdeasSlot& slot) {
        slot.app = draft;
        slot.market = Market::on(Store::appStore, "us", "us");
        slot.ideas = {WordIdea{"Notes", false}};
        slot.state = IdeasState::found;
    });
    rig.serve();
    // The key is the lowercase "notes"; the word as shown, "Notes", finds nothing.
    EXPECT_EQ(answer(R"({"id":1,"method":"ideaMeasure","params":{"id":"Notes"}})"),
              error("ideaMeasure: which?"));
    EXPECT_EQ(answer(R"({"id":2,"method":"ideaMeasure","params":{"id":"notes"}})"), done());
    // The store gave no answer: the row says so.
    EXPECT_EQ(answer(R"({"id":3,"method":"ideas"})")["result"]["found"]["rows"][0]["check"], "unavailable");
    // A seed of spaces is kept and searches nothing.
    EXPECT_EQ(answer(R"({"id":4,"method":"ideasSearch","params":{"seed":"   ","country":"zz"}})"), done());
    EXPECT_EQ(rig.handle().ideasSeed(), "   ");
    EXPECT_EQ(rig.handle().ideasSlot().state, IdeasState::found);
    // The country "zz" isn't taken over from the request, and the ideas already found stay.
    EXPECT_EQ(rig.handle().ideasSlot().country, "");
    EXPECT_EQ(answer(R"({"id":5,"method":"ideasStop"})"), done());
}
