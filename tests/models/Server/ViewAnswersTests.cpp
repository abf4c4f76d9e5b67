// A view answered through ViewAnswers: its text is made again only when something it read changed,
// its own key changed, or it asked not to be kept; a text the page holds is answered by naming the
// answer that carried it.
#include "QuorvelModels/Server/ViewAnswers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "QuorvelCore/Base/JSONStream.h"
#include "QuorvelCore/Base/Observation.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "support/ServerRig.h"

using namespace quorvel;
using quorvel::testing::ServerRig;

namespace ViewAnswersTests {

struct Gauge {
    ObservationRegistrar registrar;
    Observed<int> level{registrar, 0};
};

// A view of the gauge's level under a key the test sets, counting how often it is made.
struct GaugeView {
    std::shared_ptr<Gauge> gauge = std::make_shared<Gauge>();
    std::string key;
    bool keep = true;
    bool shown = true;
    double extra = 0;
    int made = 0;

    void add(ServerTables& tables) {
        tables.methods.add("gauge", [this](ServerSession& session, const ServerRequest& request) {
            answerView(session, request, key + (shown ? "" : " hidden"), [this](JSONStream& out) {
                ++made;
                if (!shown) {
                    out.value(nullptr);
                    return;
                }
                out.beginObject();
                out.field("level", static_cast<int64_t>(gauge->level.get()));
                out.field("extra", extra);
                out.endObject();
            });
        });
        tables.methods.add("gaugeTree", [this](ServerSession& session, const ServerRequest& request) {
            answerViewTree(session, request, key, [this](bool& kept) {
                ++made;
                kept = keep;
                return JSON{{"level", gauge->level.get()}};
            });
        });
    }
};

}  // namespace ViewAnswersTests

using ViewAnswersTests::GaugeView;

TEST(ViewAnswers, MakesTheTextAgainOnlyWhenAReadOrTheKeyMoved) {
    ServerRig rig;
    GaugeView view;
    view.add(*rig.tables);
    rig.start();

    struct Step {
        const char* what;
        std::function<void()> change;
        int made;          // after the request
        const char* line;  // the answer to the step's request, whose id is the step's number
    };
    const std::vector<Step> steps = {
        {"first", [] {}, 1, R"({"id":1,"result":{"level":0,"extra":0.0}})"},
        {"nothing changed", [] {}, 1, R"({"id":2,"same":1})"},
        {"an equal assignment", [&] { view.gauge->level = 0; }, 1, R"({"id":3,"same":1})"},
        {"a read changed", [&] { view.gauge->level = 3; }, 2, R"({"id":4,"result":{"level":3,"extra":0.0}})"},
        // Something the view reads without tracking shows only when its key says so.
        {"an untracked input alone", [&] { view.extra = 1; }, 2, R"({"id":5,"same":4})"},
        {"the key changed", [&] { view.key = "other"; }, 3, R"({"id":6,"result":{"level":3,"extra":1.0}})"},
        {"changed off the main thread",
         [&] { std::thread([gauge = view.gauge] { gauge->level = 4; }).join(); }, 4,
         R"({"id":7,"result":{"level":4,"extra":1.0}})"},
    };
    int id = 0;
    for (const Step& step : steps) {
        step.change();
        rig.clear();
        rig.handle("{\"id\":" + std::to_string(++id) + R"(,"method":"gauge"})");
        EXPECT_EQ(view.made, step.made) << step.what;
        EXPECT_EQ(rig.lines(), std::vector<std::string>{std::string(step.line) + "\n"}) << step.what;
    }
}

// The page keeps the last text it was sent whole of each view; a view whose text is that one again
// is answered by naming that answer, whatever came between that carried no text of the view.
TEST(ViewAnswers, ATextThePageHoldsIsAnsweredByNamingTheAnswerThatCarriedIt) {
    ServerRig rig;
    GaugeView view;
    view.add(*rig.tables);
    rig.start();
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* method;
        const char* line;  // the answer to the step's request, whose id is the step's number
    };
    const std::vector<Step> steps = {
        {"first", [] {}, "gauge", R"({"id":1,"result":{"level":0,"extra":0.0}})"},
        {"not shown", [&] { view.shown = false; }, "gauge", R"({"id":2,"result":null})"},
        {"shown again: the page kept its last text", [&] { view.shown = true; }, "gauge",
         R"({"id":3,"same":1})"},
        {"another view", [] {}, "gaugeTree", R"({"id":4,"result":{"level":0}})"},
        {"changed", [&] { view.gauge->level = 2; }, "gauge", R"({"id":5,"result":{"level":2,"extra":0.0}})"},
        {"back to an older text: the page holds only the last", [&] { view.gauge->level = 0; }, "gauge",
         R"({"id":6,"result":{"level":0,"extra":0.0}})"},
        {"unwritable",
         [&] {
             view.extra = std::nan("");
             view.key = "unwritable";
         },
         "gauge", R"({"id":7,"error":"gauge: the answer could not be written"})"},
        {"written again: the failure carried no text",
         [&] {
             view.extra = 0;
             view.key = "";
         },
         "gauge", R"({"id":8,"same":6})"},
        {"the other view, held apart", [] {}, "gaugeTree", R"({"id":9,"same":4})"},
    };
    int id = 0;
    for (const Step& step : steps) {
        step.change();
        rig.clear();
        rig.handle("{\"id\":" + std::to_string(++id) + R"(,"method":")" + step.method + "\"}");
        EXPECT_EQ(rig.lines(), std::vector<std::string>{std::string(step.line) + "\n"}) << step.what;
    }
}

// A view asked again with nothing changed names the answer that carried its text, in the table's
// line; a member the request has no place for changes nothing.
TEST(ViewAnswers, AViewAskedAgainNamesTheAnswerThatCarriedItsText) {
    ServerRig rig;
    GaugeView view;
    view.add(*rig.tables);
    rig.start();
    const std::string first = R"({"level":0,"extra":0.0})";
    const std::string second = R"({"level":5,"extra":0.0})";
    const auto line = [](int id, const std::string& text) {
        return "{\"id\":" + std::to_string(id) + ",\"result\":" + text + "}\n";
    };
    const auto ask = [&](int id, const std::string& extra) {
        rig.clear();
        rig.handle("{\"id\":" + std::to_string(id) + R"(,"method":"gauge")" + extra + "}");
        return rig.lines();
    };
    EXPECT_EQ(ask(1, ""), std::vector<std::string>{line(1, first)});
    EXPECT_EQ(ask(2, R"(,"have":"0f3a")"), std::vector<std::string>{"{\"id\":2,\"same\":1}\n"});
    EXPECT_EQ(view.made, 1);
    view.gauge->level = 5;
    EXPECT_EQ(ask(3, ""), std::vector<std::string>{line(3, second)});
    EXPECT_EQ(ask(4, R"(,"have":"")"), std::vector<std::string>{"{\"id\":4,\"same\":3}\n"});
    EXPECT_EQ(view.made, 2);
}

TEST(ViewAnswers, AViewThatForbidsKeepingIsMadeEveryTime) {
    ServerRig rig;
    GaugeView view;
    view.keep = false;
    view.add(*rig.tables);
    rig.start();
    rig.handle(R"({"id":1,"method":"gaugeTree"})");
    rig.handle(R"({"id":2,"method":"gaugeTree"})");
    EXPECT_EQ(view.made, 2);
    view.keep = true;
    rig.handle(R"({"id":3,"method":"gaugeTree"})");
    rig.handle(R"({"id":4,"method":"gaugeTree"})");
    EXPECT_EQ(view.made, 3);
    // The text made again is the one the first answer carried.
    EXPECT_EQ(rig.lines().back(), "{\"id\":4,\"same\":1}\n");
}

TEST(ViewAnswers, AnUnwritableViewGetsTheFailureLineAndIsNotKept) {
    ServerRig rig;
    GaugeView view;
    view.extra = std::nan("");
    view.add(*rig.tables);
    rig.start();
    rig.handle(R"({"id":1,"method":"gauge"})");
    view.extra = 2;
    rig.handle(R"({"id":2,"method":"gauge"})");
    EXPECT_EQ(rig.lines(), (std::vector<std::string>{
                               "{\"id\":1,\"error\":\"gauge: the answer could not be written\"}\n",
                               "{\"id\":2,\"result\":{\"level\":0,\"extra\":2.0}}\n",
                           }));
}

TEST(ViewAnswers, InsideTheWatchTheReadsStayTheWatchs) {
    ServerRig rig;
    GaugeView view;
    view.add(*rig.tables);
    // The watch reads the view through the same answer path.
    rig.tables->reads.set(WatchedRead::niche, [&view](ServerSession& session) {
        session.viewAnswers().text("gauge", "", [&](std::string& made) {
            made = std::to_string(view.gauge->level.get());
            return true;
        });
    });
    rig.start();
    rig.handle(R"({"id":1,"method":"gauge"})");
    rig.session->watchChanges();
    view.gauge->level = 1;
    rig.serve();
    EXPECT_EQ(rig.lines().back(), "{\"event\":\"changed\"}\n");
}

namespace ViewAnswersTests {

// The gauge's view with the watch's slot filled and its request remembered for the watch, as the
// page's views are: the watch makes it again, as last asked, at each arming.
void addWatched(GaugeView& view, ServerTables& tables) {
    view.add(tables);
    tables.reads.set(WatchedRead::niche, [gauge = view.gauge](ServerSession&) { (void)gauge->level.get(); });
    tables.methods.add("gaugeWatched", [&view](ServerSession& session, const ServerRequest& request) {
        const auto answer = [&view](ServerSession& session, const ServerRequest& request) {
            answerView(session, request, view.key, [&view](JSONStream& out) {
                ++view.made;
                out.beginObject();
                out.field("level", static_cast<int64_t>(view.gauge->level.get()));
                out.endObject();
            });
        };
        session.viewAnswers().remember(WatchedRead::niche,
                                       [answer, request](ServerSession& again) { answer(again, request); });
        answer(session, request);
    });
}

}  // namespace ViewAnswersTests

TEST(ViewAnswers, AViewTheWatchMadeIsAnsweredWithoutBeingMadeAgain) {
    ServerRig rig;
    GaugeView view;
    ViewAnswersTests::addWatched(view, *rig.tables);
    rig.start();
    rig.session->watchChanges();
    rig.handle(R"({"id":1,"method":"gaugeWatched"})");
    EXPECT_EQ(view.made, 1);

    // The change's event arms the watch again, which makes the view as last asked and sends no line
    // of it; the ask the event prompts gets that text.
    rig.clear();
    view.gauge->level = 5;
    rig.serve();
    EXPECT_EQ(view.made, 2);
    EXPECT_EQ(rig.lines(), std::vector<std::string>{"{\"event\":\"changed\"}\n"});
    rig.clear();
    rig.handle(R"({"id":2,"method":"gaugeWatched"})");
    rig.handle(R"({"id":3,"method":"gaugeWatched"})");
    EXPECT_EQ(view.made, 2);
    EXPECT_EQ(rig.lines(),
              (std::vector<std::string>{"{\"id\":2,\"result\":{\"level\":5}}\n", "{\"id\":3,\"same\":2}\n"}));
}

TEST(ViewAnswers, AViewTheWatchMadeIsMadeAnewOnceSomethingTheWatchReadChanged) {
    using ViewAnswersTests::Gauge;
    struct Case {
        const char* what;
        std::function<void(GaugeView&, Gauge&)> change;
        int level;
        int made;
    };
    const std::vector<Case> cases = {
        {"what the view read", [](GaugeView& view, Gauge&) { view.gauge->level = 6; }, 6, 3},
        // What another slot read ends the watch, but not the view's text.
        {"what another slot read", [](GaugeView&, Gauge& other) { other.level = 1; }, 5, 2},
        {"the view's own key", [](GaugeView& view, Gauge&) { view.key = "other"; }, 5, 3},
    };
    for (const Case& one : cases) {
        ServerRig rig;
        GaugeView view;
        auto other = std::make_shared<Gauge>();
        ViewAnswersTests::addWatched(view, *rig.tables);
        rig.tables->reads.set(WatchedRead::alerts, [other](ServerSession&) { (void)other->level.get(); });
        rig.start();
        rig.session->watchChanges();
        rig.handle(R"({"id":1,"method":"gaugeWatched"})");
        view.gauge->level = 5;
        rig.serve();
        ASSERT_EQ(view.made, 2) << one.what;
        // The next event waits, so the ask comes before the watch is armed again.
        rig.tables->eventDelay = [](ServerSession&) { return std::chrono::hours(1); };
        one.change(view, *other);
        rig.clear();
        rig.handle(R"({"id":2,"method":"gaugeWatched"})");
        EXPECT_EQ(view.made, one.made) << one.what;
        EXPECT_EQ(
            rig.lines(),
            std::vector<std::string>{"{\"id\":2,\"result\":{\"level\":" + std::to_string(one.level) + "}}\n"})
            << one.what;
    }
}

TEST(ViewAnswers, TheWatchArmedAgainKeepsAViewNothingOfWhichChangedAndStillSeesItsReads) {
    ServerRig rig;
    GaugeView view;
    auto other = std::make_shared<ViewAnswersTests::Gauge>();
    ViewAnswersTests::addWatched(view, *rig.tables);
    rig.tables->reads.set(WatchedRead::alerts, [other](ServerSession&) { (void)other->level.get(); });
    rig.start();
    rig.session->watchChanges();
    rig.handle(R"({"id":1,"method":"gaugeWatched"})");
    ASSERT_EQ(view.made, 1);

    // An event for another slot's read: the watch arms again without making the view.
    other->level = 1;
    rig.serve();
    EXPECT_EQ(view.made, 1);
    EXPECT_EQ(rig.lines().back(), "{\"event\":\"changed\"}\n");

    // The view's reads, recorded again in that arming, still end the watch.
    rig.clear();
    view.gauge->level = 7;
    rig.serve();
    EXPECT_EQ(rig.lines(), std::vector<std::string>{"{\"event\":\"changed\"}\n"});
    EXPECT_EQ(view.made, 2);
    rig.clear();
    rig.handle(R"({"id":2,"method":"gaugeWatched"})");
    EXPECT_EQ(rig.lines(), std::vector<std::string>{"{\"id\":2,\"result\":{\"level\":7}}\n"});
}

TEST(ViewAnswers, AViewKeptForOnePageIsSentAgainWhenTheWindowComesBackToIt) {
    ServerRig rig;
    GaugeView view;
    ViewAnswersTests::addWatched(view, *rig.tables);
    rig.start();
    ShownPage::set(*rig.model, Page::settings());
    rig.serve();
    rig.session->watchChanges();
    rig.handle(R"({"id":1,"method":"gaugeWatched"})");
    ASSERT_EQ(view.made, 1);

    // Another page: an event, and the view made for that page.
    rig.clear();
    ShownPage::set(*rig.model, Page::apps());
    rig.serve();
    EXPECT_EQ(rig.lines(), std::vector<std::string>{"{\"event\":\"changed\"}\n"});
    EXPECT_EQ(view.made, 2);

    // Back on the first page: the text kept for it, not made again.
    rig.clear();
    ShownPage::set(*rig.model, Page::settings());
    rig.serve();
    EXPECT_EQ(rig.lines(), std::vector<std::string>{"{\"event\":\"changed\"}\n"});
    EXPECT_EQ(view.made, 2);

    // A text kept for a page is still stale once what it read changed meanwhile.
    ShownPage::set(*rig.model, Page::apps());
    rig.serve();
    view.gauge->level = 3;
    rig.serve();
    ShownPage::set(*rig.model, Page::settings());
    rig.serve();
    EXPECT_EQ(view.made, 4);
    rig.clear();
    rig.handle(R"({"id":2,"method":"gaugeWatched"})");
    EXPECT_EQ(rig.lines(), std::vector<std::string>{"{\"id\":2,\"result\":{\"level\":3}}\n"});
}
