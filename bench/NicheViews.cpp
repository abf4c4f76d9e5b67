// The niche page's views over a finished reading of 60 searched phrases, each with its top ten, three
// kept ideas: "niche" at the page's default width and "nicheMap" at a wide one, each presented (map
// geometry, label placement, callouts, openings, ideas) and written as JSON, against the view's own
// reads, the reading and its ideas read back as the model reads them. Target: each view within one
// frame, 16 ms. The power user's database holds no niche run, so the reading is stored through the
// database's own writes in a data folder of its own.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Catalogue/NicheFinder.h"
#include "QuorvelCore/Database/NicheStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelModels/Niche/NicheModel.h"
#include "QuorvelModels/Niche/NichePageState.h"
#include "QuorvelModels/Niche/NichePresenter.h"
#include "Ratios.h"
#include "support/MainAwait.h"
#include "support/TempFolder.h"

namespace {

using namespace quorvel;

constexpr int64_t phraseCount = 60;

bool line(const char* view, const benchratios::Ratio& ratio) {
    const double millis = ratio.oursMicros / 1000;
    std::printf("%-9s view + JSON %6.2f ms (%s 16 ms) | its reads %6.2f ms | ratio %.2fx\n", view, millis,
                millis < 16 ? "under" : "OVER", ratio.baselineMicros / 1000, ratio.ratio);
    return millis < 16;
}

// A spread of figures: some open ground, some crowded, many in between, with crowded corners.
NicheFinder::Run store(QuorvelDatabase& db, const NicheFinder::Niche& niche, Day day, Instant at) {
    const NicheFinder::Run run = NicheStore::startNicheRun(db, niche, day, at);
    std::vector<NicheFinder::Candidate> candidates;
    for (int64_t i = 0; i < phraseCount; ++i)
        candidates.push_back({"search phrase " + std::to_string(i), NicheFinder::Source::names, i % 9});
    NicheStore::saveNicheCandidates(db, candidates, run.id, 180);
    for (int64_t i = 0; i < phraseCount; ++i) {
        std::vector<NicheFinder::TopApp> top;
        for (int64_t k = 0; k < 10; ++k)
            top.push_back({std::to_string(5000 + i * 10 + k), "Some App " + std::to_string(k), std::nullopt,
                           4.5, (i * 37 + k * 101) % 20000});
        NicheStore::saveNicheSearch(db, run.id, i, std::nullopt, top, NicheFinder::Facts::of(top, 40 + i),
                                    at);
        NicheStore::saveNichePopularity(db, run.id, i, 5 + (i * 29) % 95, i % 3 == 0, 1 + (i * 17) % 90);
    }
    NicheStore::endNicheRun(db, run.id, NicheFinder::Run::End::finished, at);
    NicheStore::saveNicheIdeas(db,
                               {{"A habit journal", {"search phrase 1", "search phrase 2"}, "Open."},
                                {"A mood diary", {"search phrase 3", "search phrase 4"}, "Open."},
                                {"A focus timer", {"search phrase 5", "search phrase 6"}, "Open."}},
                               run.id, at);
    return run;
}

}  // namespace

int main() {
    quorvel::TempFolder folder{"keldra-bench-niche"};
    const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::open(folder.path() / "quorvel.sqlite", 15);
    const Day today{2025, 6, 30};
    const Instant at = today.startDate(Calendar::utc()) + std::chrono::hours(8);
    const NicheFinder::Niche niche = *NicheFinder::Niche::make(Store::appStore, "us", 6013);
    store(*db, niche, today.adding(-1), at);

    MainQueue queue;
    NicheModel::Services services;
    services.db = db;
    services.today = [today] { return today; };
    services.now = [at] { return at; };
    NicheModel model(services, "us");
    if (!quorvel::testing::awaitOnMain(queue, model.load()) || !model.result.untracked()) {
        std::fprintf(stderr, "the reading was not loaded\n");
        return 1;
    }
    const auto reads = [&] {
        const std::optional<NicheFinder::Result> reading = NicheFinder::latest(*db, niche);
        NicheStore::nicheIdeas(*db, reading->run.id);
    };

    NichePageState state;
    bool within = true;
    within &=
        line("niche", benchratios::interleaved(
                          [&] { writeJSON(JSON(NichePresenter::present(model, state, today))); }, reads, 40));
    state.mapWidth = 1100;
    within &= line("nicheMap",
                   benchratios::interleaved(
                       [&] { writeJSON(JSON(NichePresenter::present(model, state, today))); }, reads, 40));
    const NichePresenter::View view = NichePresenter::present(model, state, today);
    std::printf("%zu dots, %zu labels, %zu openings listed\n", view.map.dots.size(), view.map.labels.size(),
                view.openings.rows.size());
    return within ? 0 : 1;
}
