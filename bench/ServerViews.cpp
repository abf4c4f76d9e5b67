// Every view the server answers (ViewRequests.h), presented and written as its answer line by a real server
// session over a copy of a power user's database (PowerUserDatabase.h; QUORVEL_BENCH_DB names it), each on
// the page that shows it. For each view: the median time of the request with its view made anew,
// against the median of the page's own reads (the model's load of the page, which the view is
// built from), and the time of the same request answered with the kept text when nothing changed.
// Goal: every view within one frame, 16 ms, and its first call, which also opens the page's own state and
// finds the database's pages cold, within 30 ms. Then the idle refresh: a refresh that finds nothing new
// should write no change event.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PowerUserDatabase.h"
#include "PowerUserModel.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Web/HTTPTransport.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelCore/Web/TransportError.h"
#include "QuorvelModels/AppModel/Page.h"
#include "QuorvelModels/AppModel/Product.h"
#include "QuorvelModels/Overview/OverviewPresenter+Page.h"
#include "QuorvelModels/Screens/Screens.h"
#include "QuorvelModels/Server/QuorvelServer.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Server/ServerTables.h"
#include "QuorvelModels/Server/ViewAnswers.h"
#include "QuorvelModels/Server/ViewRequests.h"
#include "QuorvelModels/Window/ScreenTables.h"
#include "support/ModelHandle.h"
#include "support/TempFolder.h"

namespace {

using namespace quorvel;

constexpr double frameMilliseconds = 16;
constexpr double firstCallMilliseconds = 30;
const int rounds = std::getenv("QUORVEL_BENCH_ROUNDS") ? std::atoi(std::getenv("QUORVEL_BENCH_ROUNDS")) : 11;

bool await(MainQueue& queue, MainTask<void> task) {
    bool done = false;
    auto wrapper = [](MainTask<void> inner, bool& out) -> MainTask<void> {
        co_await std::move(inner);
        out = true;
    };
    startOnMain(queue, wrapper(std::move(task), done));
    return queue.runUntil([&] { return done; }, std::chrono::seconds(120));
}

struct ViewCase {
    std::string method;
    std::optional<Page> page;  // none: the chrome, measured on the overview
};

}  // namespace

int main() {
    TempFolder home("keldra-bench-views");
    MainQueue queue;
    const std::shared_ptr<AppModel> model = poweruser::modelOverCopy(queue, home.path());
    if (!model)
        return 1;
    const testing::ModelHandle handle(model);
    auto session = std::make_shared<ServerSession>(
        model, std::make_shared<const ServerTables>(ScreenTables::standard()));
    size_t lastBytes = 0;
    int64_t events = 0;
    QuorvelServer::useOutput([&](std::string_view line) {
        if (line.starts_with("{\"event\""))
            ++events;
        else
            lastBytes = line.size();
    });
    const double refreshed = poweruser::millisecondsOf([&] { await(queue, handle.refresh()); });
    queue.runUntilIdle(std::chrono::seconds(120));

    const std::vector<Product> products = handle.products.untracked();
    const Product* own = nullptr;
    for (const Product& product : products)
        if (product.isMine && product.ios && !own)
            own = &product;
    if (!own) {
        std::fprintf(stderr, "the database holds no own app\n");
        return 1;
    }
    const TrackedApp app = *own->ios;
    const QuorvelDatabase& db = *handle.runtime()->db;
    const std::vector<Phrase> phrases = db.phrases();
    handle.lastProductID = own->id;

    const std::vector<ViewCase> cases = {
        {"root", std::nullopt},
        {"sidebar", std::nullopt},
        {"toolbar", std::nullopt},
        {"notices", std::nullopt},
        {"overview", Page::today(own->id)},
        {"keywords", Page::keywordTable()},
        {"keyword", Page::keyword(*app.id, *phrases.front().id)},
        {"market", Page::market(*app.id, "us")},
        {"nameWatch", Page::nameWatch(*app.id, app.storeID)},
        {"apps", Page::apps()},
        {"competitors", Page::competitors()},
        {"nextSteps", Page::nextSteps()},
        {"ideas", Page::ideas()},
        {"reviews", Page::reviews()},
        {"storeHistory", Page::storeHistory()},
        {"settings", Page::settings()},
        {"proposer", Page::proposer()},
        {"niche", Page::niche()},
        // Asked on every refresh with no sheet open (the sheets' own benches time them open).
        {"theirKeywords", std::nullopt},
        {"localWords", std::nullopt},
        {"launchPlan", std::nullopt},
        {"planSheet", std::nullopt},
        // Asked at start when the root says the first run is on.
        {"onboarding", std::nullopt},
    };
    // One case for each view the server answers.
    for (std::string_view view : ViewRequests::views)
        if (std::ranges::count(cases, view, &ViewCase::method) != 1) {
            std::fprintf(stderr, "the view %.*s has no case, or several\n", static_cast<int>(view.size()),
                         view.data());
            return 1;
        }
    if (cases.size() != ViewRequests::views.size()) {
        std::fprintf(stderr, "a case is not a view the server answers\n");
        return 1;
    }
    std::printf("refresh of the power user's database: %.0f ms\n", refreshed);
    std::printf("%-14s %10s %10s %10s %8s %10s %12s\n", "view", "first ms", "made ms", "reads ms", "ratio",
                "kept ms", "answer bytes");
    int64_t id = 0;
    bool over = false;
    // QUORVEL_BENCH_VIEWS="overview,keywords" runs only those.
    const char* only = std::getenv("QUORVEL_BENCH_VIEWS");
    const auto chosen = [only](const std::string& method) {
        return !only || ("," + std::string(only) + ",").find("," + method + ",") != std::string::npos;
    };
    for (const ViewCase& view : cases) {
        if (!chosen(view.method))
            continue;
        handle.page = view.page ? *view.page : Page::today(own->id);
        queue.runUntilIdle(std::chrono::seconds(120));
        const std::string line = "{\"id\":" + std::to_string(++id) + ",\"method\":\"" + view.method + "\"}";
        const auto request = [&] { await(queue, session->handle(line)); };
        const double first = poweruser::millisecondsOf(request);  // it may open the page's own state
        std::vector<double> made, reads, kept;
        for (int round = 0; round < rounds; ++round) {
            session->viewAnswers().clear();
            made.push_back(poweruser::millisecondsOf(request));
            kept.push_back(poweruser::millisecondsOf(request));
            reads.push_back(poweruser::millisecondsOf([&] { await(queue, handle.load()); }));
            queue.runUntilIdle(std::chrono::seconds(120));
        }
        const double m = poweruser::median(made), r = poweruser::median(reads), k = poweruser::median(kept);
        std::printf("%-14s %10.2f %10.2f %10.2f %8.2f %10.2f %12zu%s%s\n", view.method.c_str(), first, m, r,
                    r > 0 ? m / r : 0.0, k, lastBytes, m > frameMilliseconds ? "  <-- over 16 ms" : "",
                    first > firstCallMilliseconds ? "  <-- first call over 30 ms" : "");
        std::fflush(stdout);
        over = over || m > frameMilliseconds || first > firstCallMilliseconds;
    }

    // The overview written straight into its text against the same view through its value tree, on
    // this database: the same text, and what the tree cost.
    bool differs = false;
    if (chosen("overview")) {
        handle.page = Page::today(own->id);
        queue.runUntilIdle(std::chrono::seconds(120));
        const OverviewChoices choices;
        JSONStyle lineStyle = JSONStyle::compact();
        lineStyle.refuseNonFinite = true;
        std::string straight, tree;
        std::vector<double> straightTimes, treeTimes;
        for (int round = 0; round < rounds; ++round) {
            straightTimes.push_back(poweruser::millisecondsOf([&] {
                JSONStream out(lineStyle);
                write(out, OverviewPresenter::present(*model, choices).value());
                straight = out.take();
            }));
            treeTimes.push_back(poweruser::millisecondsOf([&] {
                tree = writeJSON(JSON(OverviewPresenter::present(*model, choices).value()), lineStyle);
            }));
        }
        const double s = poweruser::median(straightTimes), t = poweruser::median(treeTimes);
        std::printf(
            "\noverview presented and written straight %.2f ms, through its tree %.2f ms: %.2fx; %s\n", s, t,
            t > 0 ? s / t : 0.0, straight == tree ? "the same text" : "THE TEXTS DIFFER");
        differs = straight != tree;
    }

    // Idle: the watch armed, then on each page a refresh that finds nothing new.
    session->watchChanges();
    int64_t idleEvents = 0;
    std::vector<std::pair<std::string, double>> idleRefresh;
    std::printf("\nchange events of a refresh that found nothing new, by page (goal 0):");
    for (const ViewCase& view : cases) {
        if (!view.page || !chosen(view.method))
            continue;
        handle.page = *view.page;
        queue.runUntilIdle(std::chrono::seconds(120));
        await(queue, handle.refresh());  // the page's first refresh may still find its own data
        queue.runUntilIdle(std::chrono::seconds(120));
        events = 0;
        idleRefresh.emplace_back(view.method, poweruser::millisecondsOf([&] {
                                     await(queue, handle.refresh());
                                     queue.runUntilIdle(std::chrono::seconds(120));
                                 }));
        std::printf(" %s %lld", view.method.c_str(), static_cast<long long>(events));
        idleEvents += events;
    }
    std::printf("\n");
    // What the 30 s refresh costs while nothing changes, against the first refresh of the launch.
    std::printf("a refresh that found nothing new, ms (ratio to the first refresh, %.0f ms):", refreshed);
    for (const auto& [method, millis] : idleRefresh)
        std::printf(" %s %.1f (%.3f)", method.c_str(), millis, millis / refreshed);
    std::printf("\n");
    std::printf("%s\n", over ? "A view was over 16 ms, or its first call over 30 ms."
                             : "Every view was within 16 ms, its first call within 30 ms.");
    QuorvelServer::useStandardOutput();
    return over || differs || idleEvents > 0 ? 1 : 0;
}
