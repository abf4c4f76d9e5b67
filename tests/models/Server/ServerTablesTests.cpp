// The standard tables against the list of every method the server answers, and the request table's
// own rules: parameters read in the row's order, the first failure answered, one row per name.
#include "QuorvelModels/Server/ServerTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuorvelModels/PlanAppForm/PlanAppForm.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "support/ServerRig.h"

using namespace quorvel;
using namespace std::chrono_literals;
using quorvel::testing::ServerRig;

namespace {

// Every method quorvel-server answers, by group. A name missing from the tables, one the tables
// have beyond this list, or one added twice (standard() then throws) fails the first test.
const std::vector<std::string> served = {
    // the window's chrome
    "root",
    "notices",
    "sidebar",
    "switcherSearch",
    "toolbar",
    "exportName",
    "hello",
    "reportBug",
    "openFigure",
    "icon",
    "openLink",
    "copyText",
    "openFolder",
    "open",
    // moves between pages and apps
    "setStore",
    "selectProduct",
    "showApp",
    "openKeyword",
    "openCountry",
    "openNameWatch",
    "keywordDays",
    "back",
    "openSteps",
    "openKeywords",
    "openApps",
    "addByLink",
    "dismissFailure",
    "measureNow",
    "download",
    "update",
    "retryProblems",
    // keywords
    "keywords",
    "keywordsChoose",
    "noteSave",
    "tagAdd",
    "tagRemove",
    "keyword",
    "market",
    // the name watch, the overview, the store history's archive
    "nameWatch",
    "followNameWatch",
    "dismissNameWatch",
    "overview",
    "overviewChoose",
    "openSegment",
    "archiveRead",
    "archiveStop",
    // reviews
    "reviewsFilter",
    "reviewsRefresh",
    "reviewCompose",
    "reviewDraft",
    "reviewCancel",
    "reviewSend",
    "reviewDelete",
    // the first-run flow
    "onboarding",
    "onboardingPrimary",
    "onboardingBack",
    "onboardingLater",
    "onboardingAddSuggested",
    "onboardingKeepSuggested",
    "onboardingAddAllCountries",
    "onboardingChooseForMe",
    "showIntroduction",
    "onboardingSearch",
    "onboardingSearchCountry",
    "onboardingCountry",
    "onboardingKeyword",
    "onboardingRivalSearch",
    "onboardingFollow",
    "onboardingMine",
    "onboardingShowMore",
    "onboardingShowLess",
    // the apps page and its catalogue, the launch plan's link
    "apps",
    "appsText",
    "appsAdd",
    "appsSearchCountry",
    "appsAddFound",
    "appsRemove",
    "appsRemoveConfirm",
    "appsRemoveCancel",
    "appsTwin",
    "appsLink",
    "appsTrack",
    "appsDraft",
    "astroRead",
    "astroImport",
    "astroCancel",
    "catalogueOpen",
    "catalogueAdd",
    "catalogueCancel",
    "catalogueFilter",
    "catalogueToggle",
    "catalogueChoose",
    "linkDraft",
    // the settings page and its connections
    "settings",
    "scheduleStep",
    "scheduleApply",
    "backupSet",
    "setLanguage",
    "adsSave",
    "adsDelete",
    "adsKeyPair",
    "adsCopyPublicKey",
    "ascSave",
    "ascAdding",
    "ascTest",
    "ascRemove",
    "ascRemoveConfirm",
    "ascRemoveCancel",
    "playSave",
    "playDelete",
    "bucketSave",
    "hookSave",
    "hookTest",
    "hookRemove",
    "guide",
    // the competitors page and the follows
    "competitors",
    "rivalHistory",
    "followFound",
    "followAll",
    "followRival",
    "stopFollow",
    // the competitor keywords sheet
    "theirKeywords",
    "theirKeywordsOpen",
    "theirKeywordsClose",
    "theirKeywordsCountry",
    "theirKeywordsStart",
    "theirKeywordsStop",
    "theirKeywordsTrack",
    // the to-do page
    "nextSteps",
    "stepAct",
    "stepsStore",
    // the ideas page
    "ideas",
    "ideasSearch",
    "ideasCountry",
    "ideaMeasure",
    "ideaTrack",
    "ideasMeasureAll",
    "ideasStop",
    // the plan sheet, briefs and the launch plan
    "planSheet",
    "planApp",
    "planEdit",
    "planCreate",
    "planCancel",
    "saveBrief",
    "briefCount",
    "launchPlan",
    "launchPlanStep",
    // the listing proposer
    "proposer",
    "proposerLanguage",
    "proposerPropose",
    "proposerFreeze",
    "proposerPrepare",
    "proposerConfirm",
    "proposerCancel",
    "copyListing",
    // the alert settings block
    "alertsAct",
    // the reviews and store history views; copying and saving tables
    "reviews",
    "storeHistory",
    "copyTable",
    "exportTable",
    "exportHistory",
    // the niche finder page
    "niche",
    "nicheMap",
    "nicheHover",
    "nicheList",
    "nicheChoose",
    "nicheOpen",
    "nicheStart",
    "nicheStop",
    "nicheSelect",
    "nicheToggle",
    "nicheMove",
    "nicheSuggest",
    // the local-words sheet
    "localWords",
    "localWordsOpen",
    "localWordsClose",
    "localWordsAsk",
    "localWordsUseAll",
    "localWordsExpand",
    "localWordsSelect",
    "localWordsUse",
    "localWordsKeep",
    "localWordsAddOwn",
    "localWordsDraft",
};

std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

JSON ask(ServerRig& rig, const std::string& method, const std::string& params) {
    rig.clear();
    rig.handle(R"({"id":1,"method":")" + method + R"(","params":)" + params + "}");
    const std::vector<JSON> messages = rig.messages();
    return messages.size() == 1 ? messages[0] : JSON(rig.lines());
}

}  // namespace

TEST(ServerTables, TheStandardTablesAnswerExactlyTheServedNames) {
    const std::vector<std::string> names = sorted(ServerTables::standard().methods.names());
    const std::vector<std::string> expected = sorted(served);
    ASSERT_EQ(std::adjacent_find(expected.begin(), expected.end()), expected.end()) << "a name listed twice";
    EXPECT_EQ(names, expected);
}

TEST(ServerTables, ANameAddedTwiceIsRefused) {
    ServerTables tables;
    RequestTable table(tables.methods);
    table.on("same").done([](ServerSession&) {});
    EXPECT_THROW(table.on("same").done([](ServerSession&) {}), std::logic_error);
    EXPECT_THROW(tables.methods.addAwaited("same", nullptr), std::logic_error);
}

TEST(RequestTable, ReadsTheParametersInOrderAndAnswersTheFirstFailure) {
    ServerRig rig;
    {
        using namespace Params;
        RequestTable table(rig.tables->methods);
        table
            .on("pick", integer("id", "which?"), store("which store?"), textOr("label", "none"),
                maybeFlag("on"))
            .answer([](ServerSession&, int64_t id, Store store, const std::string& label,
                       std::optional<bool> on) {
                return JSON{{"id", id}, {"store", storedValue(store)}, {"label", label}, {"on", orNull(on)}};
            });
    }
    rig.start();
    const struct {
        std::string params;
        JSON answer;
    } cases[] = {
        {"null", {{"id", 1}, {"error", "pick: which?"}}},
        {R"({"store":"ios"})", {{"id", 1}, {"error", "pick: which?"}}},
        {R"({"id":"3","store":"nowhere"})", {{"id", 1}, {"error", "pick: which?"}}},
        {R"({"id":3.7})", {{"id", 1}, {"error", "pick: which store?"}}},
        {R"({"id":3,"store":"iOS"})", {{"id", 1}, {"error", "pick: which store?"}}},
        {R"({"id":3.7,"store":"mac"})",
         {{"id", 1}, {"result", {{"id", 3}, {"store", "mac"}, {"label", "none"}, {"on", nullptr}}}}},
        {R"({"id":-2,"store":"android","label":"x","on":false})",
         {{"id", 1}, {"result", {{"id", -2}, {"store", "android"}, {"label", "x"}, {"on", false}}}}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(ask(rig, "pick", each.params), each.answer) << each.params;
}

TEST(RequestTable, AFailedCheckRunsNothingAfterIt) {
    ServerRig rig;
    int acted = 0;
    {
        using namespace Params;
        RequestTable table(rig.tables->methods);
        table.on("act", storefront("which?"))
            .doneWhen("not now", [&acted](ServerSession&, const std::string& country) {
                ++acted;
                return country != "fr";
            });
        table.on("wait", text("text", "what?"))
            .awaited([](ServerSession&, std::string& text) -> MainTask<JSON> {
                co_await sleepOnMain(1ms);
                co_return JSON(text + "!");
            });
    }
    rig.start();
    EXPECT_EQ(ask(rig, "act", R"({"country":"zz"})"), JSON::parse(R"({"id":1,"error":"act: which?"})"));
    EXPECT_EQ(acted, 0);
    EXPECT_EQ(ask(rig, "act", R"({"country":"us"})"), JSON::parse(R"({"id":1,"result":{"done":true}})"));
    EXPECT_EQ(ask(rig, "act", R"({"country":"fr"})"), JSON::parse(R"({"id":1,"error":"act: not now"})"));
    EXPECT_EQ(acted, 2);
    EXPECT_EQ(ask(rig, "wait", "{}"), JSON::parse(R"({"id":1,"error":"wait: what?"})"));
    EXPECT_EQ(ask(rig, "wait", R"({"text":"so"})"), JSON::parse(R"({"id":1,"result":"so!"})"));
}
