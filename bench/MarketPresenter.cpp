// The market page of a large market: 300 tracked keywords in one country and a listing whose longest
// line is a 4,000-character description, every keyword looked for in every line. The presenter and
// the JSON encoding of its view, against the encoding alone of the same view; the page asks for it
// on every change event, so the whole should stay under 16 ms.
#include <cstdio>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/Keywords/MarketPresenter.h"
#include "Ratios.h"

namespace {

using namespace quorvel;

constexpr int rowCount = 300;
constexpr size_t descriptionLength = 4000;

MarketModel largeMarket() {
    const std::vector<std::string> words = {"habit",   "tracker", "daily",   "goals",   "streak",
                                            "routine", "planner", "focus",   "journal", "mood",
                                            "water",   "sleep",   "fitness", "reminder"};
    MarketModel market;
    market.app.id = 12;
    market.app.store = Store::appStore;
    market.app.storeID = "6448311069";
    market.country = "fr";
    market.day = Day{2025, 3, 31};
    for (int i = 0; i < rowCount; ++i) {
        MarketRow row;
        row.phraseID = 1000 + i;
        row.phrase = words[static_cast<size_t>(i) % words.size()] + " " +
                     words[static_cast<size_t>(i * 7 + 3) % words.size()] +
                     (i % 3 ? "" : " " + std::to_string(i));
        row.concept_ = i % 4 ? row.phrase : "concept " + std::to_string(i);
        row.cell.phraseID = row.phraseID;
        row.cell.status = ObservationStatus::measured(1 + i % 200);
        row.delta7 = i % 5 - 2;
        for (int t = 0; t < 5; ++t)
            row.top.push_back({std::to_string(500000 + i * 5 + t), "Top app " + std::to_string(t), t == 2});
        if (i % 2)
            row.competition = Competition{100 + i * 40, 8, Competition::levelOf(100 + i * 40)};
        row.place = i % 3 ? FichePlace::of(FichePlace::Kind::name) : FichePlace::partly({"streak"});
        market.rows.push_back(std::move(row));
    }
    market.bands.top10 = 40;
    market.bands.top50 = 80;
    market.bands.beyond = 120;
    market.bands.absent = 60;

    std::string description;
    for (size_t i = 0; description.size() < descriptionLength; ++i)
        description += words[(i * 5) % words.size()] + (i % 9 == 8 ? ". " : " ");
    description.resize(descriptionLength);
    ListingFiche fiche;
    fiche.day = market.day;
    fiche.lines = {{"Name", "Habit Tracker: Daily Goals", 30},
                   {"Subtitle", "Streaks, routines & a mood journal", 30},
                   {"Description", description, 4000}};
    fiche.absent = {"water sleep", "fitness reminder"};
    market.fiche = std::move(fiche);
    return market;
}

}  // namespace

int main() {
    const MarketModel market = largeMarket();
    const JSON encoded = MarketPresenter::view(market);
    size_t bytes = 0;
    const benchratios::Ratio ratio =
        benchratios::interleaved([&] { bytes = writeJSON(JSON(MarketPresenter::view(market))).size(); },
                                 [&] { bytes = writeJSON(encoded).size(); }, 60);
    const double millis = ratio.oursMicros / 1000;
    std::printf(
        "market, %d rows, %zu-character description: presenter + JSON %.2f ms (%s 16 ms) | encoding alone "
        "%.2f ms | ratio %.1fx | %zu bytes\n",
        rowCount, descriptionLength, millis, millis < 16 ? "under" : "OVER", ratio.baselineMicros / 1000,
        ratio.ratio, bytes);
    return millis < 16 ? 0 : 1;
}
