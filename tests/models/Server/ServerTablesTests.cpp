// The standard tables against the list of served requests (tests/web/fixtures/requests.json), which
// the page's request map is checked against, and the request table's own rules: parameters read in
// the row's order, the first failure answered, one row per name, what a row lists.
#include "QuorvelModels/Server/ServerTables.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuorvelModels/PlanAppForm/PlanAppForm.h"
#include "QuorvelModels/Server/RequestList.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/Saved.h"
#include "QuorvelModels/Server/ViewRequests.h"
#include "QuorvelModels/Window/ScreenTables.h"
#include "support/FileText.h"
#include "support/ServerRig.h"
#include "support/TestPaths.h"

using namespace quorvel;
using namespace std::chrono_literals;
using quorvel::testing::ServerRig;

namespace ServerTablesTests {

// The list of served requests the page's request map and view slots are checked against.
const std::filesystem::path requestList =
    std::filesystem::path(quorvel::testpaths::fixtures()) / "../web/fixtures/requests.json";
constexpr const char* rewrite =
    "KELDRA_WRITE_REQUESTS=1 build/bin/models-tests --gtest_filter='ServerTables.*' rewrites it";

// One line per method, so that a change to a row is one line of the file's history.
std::string listText(const JSON& list) {
    std::string text = "{\n  \"requests\": {\n";
    const JSON& requests = list["requests"];
    for (auto it = requests.begin(); it != requests.end(); ++it)
        text += "    " + JSON(it.key()).dump() + ": " + it.value().dump() +
                (std::next(it) == requests.end() ? "\n" : ",\n");
    text += "  },\n  \"records\": {\n";
    const JSON& records = list["records"];
    for (auto it = records.begin(); it != records.end(); ++it)
        text += "    " + JSON(it.key()).dump() + ": " + it.value().dump() +
                (std::next(it) == records.end() ? "\n" : ",\n");
    return text + "  },\n  \"views\": " + list["views"].dump() + ",\n  \"same\": " + list["same"].dump() +
           "\n}\n";
}

JSON ask(ServerRig& rig, const std::string& method, const std::string& params) {
    rig.clear();
    rig.handle(R"({"id":1,"method":")" + method + R"(","params":)" + params + "}");
    const std::vector<JSON> messages = rig.messages();
    return messages.size() == 1 ? messages[0] : JSON(rig.lines());
}

// A method the tables serve that the list lacks, one the list has that they do not serve, or one whose
// parameters or reply changed, fails here first; the page's check holds its request map to the same
// list both ways.
TEST(ServerTables, TheStandardTablesServeTheirListOfRequests) {
    const JSON listed = RequestList::of(ScreenTables::standard().methods);
    if (std::getenv("KELDRA_WRITE_REQUESTS")) {
        testfiles::write(requestList, listText(listed));
        return;
    }
    const JSON committed = parseJSON(testfiles::text(requestList));
    for (const auto& [name, shape] : listed["requests"].items()) {
        if (!committed["requests"].contains(name)) {
            ADD_FAILURE() << name << " is served but not in " << requestList.filename().string() << "; "
                          << rewrite;
        } else {
            EXPECT_EQ(committed["requests"][name], shape) << name << "; " << rewrite;
        }
    }
    for (const auto& [name, shape] : committed["requests"].items()) {
        EXPECT_TRUE(listed["requests"].contains(name)) << name << " is listed but not served; " << rewrite;
    }
    EXPECT_EQ(committed["records"], listed["records"]) << rewrite;
    EXPECT_EQ(committed["views"], listed["views"]) << rewrite;
    EXPECT_EQ(committed["same"], listed["same"]) << rewrite;
    // The same list, written as the tables write it (one line per method).
    if (committed == listed) {
        EXPECT_TRUE(testfiles::text(requestList) == listText(listed))
            << "not written one method a line; " << rewrite;
    }
}

// A view is asked with no parameter it needs, and answers its view (or null), never done.
TEST(ServerTables, EveryViewIsAServedValueAskedWithoutParameters) {
    const ServerTables tables = ScreenTables::standard();
    for (std::string_view view : ViewRequests::views) {
        const ServerMethods::Entry* entry = tables.methods.find(std::string(view));
        ASSERT_TRUE(entry && entry->shape) << view;
        EXPECT_EQ(entry->shape->reply, ReplyKind::value) << view;
        EXPECT_TRUE(std::ranges::none_of(entry->shape->params, &ParamField::required)) << view;
    }
}

// What a row lists: its parameters' reads in the row's order, a checked reader's and the handler's
// own, and its reply form; a parameter read twice is listed once, with each kind it is read as.
TEST(RequestList, ListsEachRowsParametersAndReply) {
    ServerTables tables;
    {
        using namespace Params;
        RequestTable table(tables.methods);
        table
            .on("pick", integer("id", "which?"), store("which store?"), textOr("label", "none"),
                maybeFlag("on"))
            .done([](ServerSession&, int64_t, Store, const std::string&, std::optional<bool>) {});
        table
            .on("plan", checked<int>("which?", {ParamField::maybeTexts("phrases")},
                                     [](ServerSession&, const ServerRequest&) { return std::optional(1); }))
            .alsoReads({ParamField::maybeText("phrases"), ParamField::maybeNumber("width")})
            .answers<Saved>()
            .reply([](ServerSession&, const ServerRequest&, int) {});
        table.on("view").answersView("overview").answer([](ServerSession&) { return JSON(); });
        table.on("wait", text("text", "what?"), maybeText("text"))
            .answers<std::optional<std::vector<std::string>>>()
            .awaited([](ServerSession&, std::string&, std::optional<std::string>&) -> MainTask<JSON> {
                co_return JSON();
            });
        table.on("act", storefront("which?")).start([](ServerSession&, const std::string&) -> MainTask<void> {
            co_return;
        });
    }
    const JSON list = RequestList::of(tables.methods);
    EXPECT_EQ(list["requests"], JSON::parse(R"({
        "act": {"params": {"country": "text"}, "answer": "done"},
        "pick": {"params": {"id": "integer", "label": "text?", "on": "flag?", "store": "text"}, "answer": "done"},
        "plan": {"params": {"phrases": "text|texts?", "width": "number?"}, "answer": "Saved"},
        "view": {"params": {}, "answer": "view overview"},
        "wait": {"params": {"text": "text"}, "answer": "text[]?"}})"));
    // Each record answered, as its shape: a text list is no record.
    EXPECT_EQ(list["records"], JSON::parse(R"({"Saved": {"saved": false}})"));
    EXPECT_EQ(list["views"].size(), ViewRequests::views.size());
    tables.methods.add("bare", [](ServerSession&, const ServerRequest&) {});
    EXPECT_THROW(RequestList::of(tables.methods), std::logic_error);
}

// A value row lists what it answers, so one that names nothing, or a view the server has not, has no
// place in the list.
TEST(RequestList, RefusesAValueRowThatNamesNoAnswer) {
    for (const bool named : {false, true}) {
        ServerTables tables;
        RequestTable table(tables.methods);
        if (named)
            table.on("view").answersView("overviews").answer([](ServerSession&) { return JSON(); });
        else
            table.on("view").answer([](ServerSession&) { return JSON(); });
        EXPECT_THROW(RequestList::of(tables.methods), std::logic_error) << named;
    }
}

// The rig holds every read of a request to its row: a checked reader or a handler that reads a
// parameter its row does not name fails the test that asks it.
TEST(RequestList, AReadTheRowDoesNotNameFailsTheRig) {
    ServerRig rig;
    {
        using namespace Params;
        RequestTable table(rig.tables->methods);
        table
            .on("named", checked<int64_t>("which?", {ParamField::integer("id")},
                                          [](ServerSession&, const ServerRequest& request) {
                                              return request.integer("id");
                                          }))
            .alsoReads({ParamField::maybeNumber("width")})
            .reply([](ServerSession& session, const ServerRequest& request, int64_t) {
                request.integer("width");
                session.done(request);
            });
        table.on("unnamed", maybeText("query"))
            .reply(
                [](ServerSession& session, const ServerRequest& request, const std::optional<std::string>&) {
                    request.string("country");
                    session.done(request);
                });
        table.on("wrongKind", maybeText("id"))
            .reply(
                [](ServerSession& session, const ServerRequest& request, const std::optional<std::string>&) {
                    request.integer("id");
                    session.done(request);
                });
    }
    rig.start();
    rig.handle(R"({"id":1,"method":"named","params":{"id":3,"width":2.5}})");
    EXPECT_NONFATAL_FAILURE(rig.handle(R"({"id":2,"method":"unnamed"})"),
                            "unnamed reads \"country\" as text, which its row does not name");
    EXPECT_NONFATAL_FAILURE(rig.handle(R"({"id":3,"method":"wrongKind","params":{"id":1}})"),
                            "wrongKind reads \"id\" as integer");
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

}  // namespace ServerTablesTests
