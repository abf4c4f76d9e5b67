// The local-words sheet's requests over a session of the standard tables and a real data folder:
// the view, opening and closing with what follows a close, the failures, and the row requests.
#include "QuorvelModels/LocalWords/LocalWordsRequests.h"

#include <gtest/gtest.h>

#include "QuorvelCore/Strings/LocalWords.h"
#include "QuorvelModels/LocalWords/LocalWordsModel.h"
#include "support/AppModelRig.h"
#include "support/ScopedVariable.h"
#include "support/ServerRig.h"
#include "support/TempFolder.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// Answers are compared as whole objects, so a request that succeeds may return nothing beside
// result from rig.answer, not even the id that ask sends.
const JSON done = {{"result", {{"done", true}}}};
JSON failure(const std::string& text) {
    return {{"error", text}};
}

// Members are built in this order and destroyed in reverse. The folder must come before the
// variable that holds its path, and both variables before the rig, so that the rig starts and ends
// while they are set.
struct LocalWordsRequests : ::testing::Test {
    TempFolder folder;
    ScopedVariable data{"QUORVEL_DATA_DIR", (folder.path() / "data").string()};
    ScopedVariable offline{"QUORVEL_PERF", ""};  // the sheet's store checks send no request
    ServerRig rig;
    TrackedApp app;

    void SetUp() override {
        rig.start(ModelHandle::openLive);
        QuorvelDatabase& db = *rig.handle().runtime()->db;
        app = db.upsert(TrackedApp{std::nullopt, Store::appStore, "101", "Zorbix", true, std::nullopt});
        const Concept idea = db.addConcept("calorie tracker");
        const Phrase home = db.addPhrase(*idea.id, Market::appStore("us", "en"), "calorie tracker");
        // The German phrase repeats the English text under the same concept. This copy is what
        // gives the sheet its single row, so changing the text or the country here also changes
        // the row id below.
        const Phrase copy = db.addPhrase(*idea.id, Market::appStore("de", "de"), "calorie tracker");
        db.track(*app.id, {*home.id, *copy.id}, Day{2026, 1, 5});
        // The product list is filled before selectProduct names one of its entries by key.
        rig.handle().products = {product("Zorbix", true, {app})};
        rig.handle().selectProduct("mine|Zorbix");
        rig.serve();
    }
    // Work that a test left pending runs here, while the fixture's members still exist.
    void TearDown() override { rig.serve(); }

    // Empty params are left out of the line altogether, so the default argument and an explicit
    // empty object both send a request without a params key.
    JSON ask(const std::string& method, const JSON& params = JSON::object()) {
        JSON line = {{"id", 1}, {"method", method}};
        if (!params.empty())
            line["params"] = params;
        return rig.answer(line.dump());
    }
    std::shared_ptr<LocalWordsModel> sheet() { return rig.handle().localWords.untracked(); }
    // Opens a sheet and waits for its load.
    std::shared_ptr<LocalWordsModel> open(const JSON& params = JSON::object()) {
        // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and so fits only
        // void functions. After a failed opening the result may be null.
        EXPECT_EQ(ask("localWordsOpen", params), done);
        rig.serve();
        return sheet();
    }
    // The last part of a row id is the country code. The id is matched exactly:
    // FailuresNameTheMethod sends it with a capital C and gets no row.
    const std::string row = "calorie tracker|calorie tracker|de";
};

TEST_F(LocalWordsRequests, TheViewIsNullWithoutASheet) {
    EXPECT_EQ(ask("localWords"), (JSON{{"result", nullptr}}));
    EXPECT_EQ(ask("localWordsClose"), done);  // nothing to close: nothing changes
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_EQ(rig.handle().notice.untracked(), std::nullopt);
}

TEST_F(LocalWordsRequests, OpeningMakesASheetForTheShownProductAndLoadsIt) {
    const std::shared_ptr<LocalWordsModel> first = open({{"focus", 3}});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->focus, std::nullopt);  // a number is no focus
    EXPECT_EQ(first->scope, (std::set<int64_t>{*app.id}));
    EXPECT_EQ(first->appName, "Zorbix");
    EXPECT_EQ(first->phase.untracked(), LocalWordsModel::Phase::ready());
    // This has to be an ASSERT, since the next line reads element 0.
    ASSERT_EQ(first->rows.untracked().size(), 1u);
    EXPECT_EQ(first->rows.untracked()[0].id, row);
    const JSON view = ask("localWords")["result"];
    EXPECT_EQ(view["title"], Strings::LocalWords::title());
    EXPECT_EQ(view["groups"][0]["rows"][0]["id"], row);

    // A second opening replaces the sheet; the replaced one is not followed up.
    first->usedCount = 2;
    // A count of 2 on the first sheet would raise a notice if that sheet were closed in the usual
    // way, so the missing notice below shows that replacing is not closing.
    const std::shared_ptr<LocalWordsModel> second = open({{"focus", "calorie tracker"}});
    // The test still holds the first sheet, so its address cannot be reused and differing pointers
    // do mean two sheets.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->focus, "calorie tracker");
    EXPECT_EQ(rig.handle().notice.untracked(), std::nullopt);
}

TEST_F(LocalWordsRequests, ClosingFollowsUpWhatWasUsed) {
    open();
    ASSERT_EQ(ask("localWordsClose"), done);
    EXPECT_EQ(sheet(), nullptr);
    rig.serve();
    EXPECT_EQ(rig.handle().notice.untracked(), std::nullopt);  // nothing used, no notice

    // The count is set by hand, in place of using a word. The handle keeps the sheet alive after
    // the returned pointer is gone.
    open()->usedCount = 1;
    ASSERT_EQ(ask("localWordsClose"), done);
    // Read with no rig.serve after the close: the notice is there once the request is answered.
    EXPECT_EQ(rig.handle().notice.untracked(), Strings::LocalWords::used(1));
}

TEST_F(LocalWordsRequests, FailuresNameTheMethod) {
    // Expand and use give the same "which" error without a sheet as for an unknown id, while ask
    // and use all say that there is no sheet. The row sent here is one that exists once a sheet is
    // open.
    const struct {
        const char* method;
        JSON params;
        std::string error;
    } withoutSheet[] = {
        {"localWordsAsk", JSON::object(), "localWordsAsk: no sheet"},
        {"localWordsUseAll", JSON::object(), "localWordsUseAll: no sheet"},
        {"localWordsExpand", {{"group", "g"}}, "localWordsExpand: which?"},
        {"localWordsUse", {{"row", "calorie tracker|calorie tracker|de"}}, "localWordsUse: which row?"},
    };
    for (const auto& each : withoutSheet)
        EXPECT_EQ(ask(each.method, each.params), failure(each.error)) << each.method;

    open();
    // Each case misses its target in another way: a number, a country without a row, no row at
    // all, a wrong capital letter, and null.
    const struct {
        const char* method;
        JSON params;
    } withSheet[] = {
        {"localWordsExpand", {{"group", 7}}},
        {"localWordsSelect", {{"row", "calorie tracker|calorie tracker|fr"}, {"word", "x"}}},
        {"localWordsUse", JSON::object()},
        {"localWordsKeep", {{"row", 1}}},
        {"localWordsAddOwn", {{"row", "Calorie tracker|calorie tracker|de"}}},
        {"localWordsDraft", {{"row", nullptr}, {"text", "x"}}},
    };
    for (const auto& each : withSheet) {
        const std::string tail = std::string(each.method) == "localWordsExpand" ? ": which?" : ": which row?";
        EXPECT_EQ(ask(each.method, each.params), failure(each.method + tail)) << each.method;
    }
    // A refused request must leave no trace, although the draft request did carry a text.
    EXPECT_TRUE(sheet()->expanded.untracked().empty());
    EXPECT_TRUE(sheet()->drafts.untracked().empty());
}

TEST_F(LocalWordsRequests, TheRowRequestsChangeTheSheet) {
    const std::shared_ptr<LocalWordsModel> model = open();
    // A group id is the row id without its country, so rows for several countries can share one
    // group.
    const std::string group = "calorie tracker|calorie tracker";
    // The request toggles: sent once it adds the group, sent again with the same group it takes it
    // out.
    EXPECT_EQ(ask("localWordsExpand", {{"group", group}}), done);
    EXPECT_EQ(model->expanded.untracked(), (std::set<std::string>{group}));
    EXPECT_EQ(ask("localWordsExpand", {{"group", group}}), done);
    EXPECT_TRUE(model->expanded.untracked().empty());

    // Without a word the selection becomes an empty string, not an absent value, and the row still
    // counts as picked.
    EXPECT_EQ(ask("localWordsSelect", {{"row", row}}), done);
    EXPECT_EQ(model->rows.untracked()[0].selected, "");
    EXPECT_TRUE(model->rows.untracked()[0].picked);

    EXPECT_EQ(ask("localWordsDraft", {{"row", row}, {"text", "kalorien"}}), done);
    EXPECT_EQ(ask("localWordsDraft", {{"row", row}}), done);  // no text: an empty draft, kept
    EXPECT_EQ(model->drafts.untracked(), (std::map<std::string, std::string>{{row, ""}}));

    // An own word, then its use: the new word is tracked in the row's market.
    EXPECT_EQ(ask("localWordsDraft", {{"row", row}, {"text", "Kalorienzähler"}}), done);
    EXPECT_EQ(ask("localWordsAddOwn", {{"row", row}}), done);
    // Adding the word goes on after the answer, so the rows are read only once the pending work
    // has run.
    rig.serve();
    ASSERT_EQ(model->rows.untracked()[0].candidates.size(), 1u);
    // The capital is folded, and the new word becomes the row's choice without a select request,
    // replacing the empty selection made above.
    EXPECT_EQ(model->rows.untracked()[0].choice()->text, "kalorienzähler");
    EXPECT_EQ(ask("localWordsUse", {{"row", row}}), done);
    rig.serve();
    EXPECT_EQ(model->rows.untracked()[0].state.kind, LocalWordsModel::Row::State::Kind::used);
    bool tracksIt = false;
    // The tracking is read from the database, so a row that merely shows the used state would not
    // pass.
    for (const TrackingRow& one : rig.handle().runtime()->db->trackings(*app.id))
        tracksIt = tracksIt || (one.phrase.text == "kalorienzähler" && one.phrase.market.country == "de");
    EXPECT_TRUE(tracksIt);

    // Asking with nothing left to ask is answered done and sends nothing.
    EXPECT_EQ(ask("localWordsAsk"), done);
    rig.serve();
    EXPECT_EQ(model->phase.untracked(), LocalWordsModel::Phase::ready());
}

TEST_F(LocalWordsRequests, WhileTheSheetIsOpenShowAppDoesNothing) {
    const TrackedApp other = rig.handle().runtime()->db->upsert(
        TrackedApp{std::nullopt, Store::appStore, "303", "Other", true, std::nullopt});
    // A second product is needed here: with Zorbix alone, a refusal to show other apps would prove
    // nothing about the sheet.
    rig.handle().products = {product("Zorbix", true, {app}), product("Other", true, {other})};
    open();
    EXPECT_FALSE(rig.handle().canShowOtherApps());
    rig.handle().showApp(1);
    EXPECT_EQ(rig.handle().shownProduct()->name, "Zorbix");
    ask("localWordsClose");
    // The same two products allow it again after the close, so it was the open sheet that blocked
    // it.
    EXPECT_TRUE(rig.handle().canShowOtherApps());
}

}  // namespace
