/*
 * Builds the category charts card of one of the user's apps from its saved chart ranks. card()
 * groups the rows by country and chart, lineOf() makes a line of each group, and a country shows
 * its free or paid line beside the grossing one. The countries are sorted by rank before the best
 * line and the card's genre are picked, because both choices depend on that order. A store without
 * published charts, or an app without recent rows, still gets a card, with the reason in its
 * state.
 */
#include "QuorvelCore/AppStore/ChartCard.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "QuorvelCore/Database/ChartStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Records/AppStore/ChartRank.h"
#include "QuorvelCore/Vocabulary/ReadModels+CountryOrder.h"

namespace quorvel {

namespace {

// Rows are read a week further back than the card shows, so that a line's 7-day change and the start
// of its trace can reach before the card's window.
constexpr int64_t daysRead = 36;
// Calendar days, not rows: when the day exactly 7 days back has no row, no older one stands in for
// it.
constexpr int64_t changeSpan = 7;

using Lines = std::array<std::optional<ChartLine>, allChartKinds.size()>;

// The line of one country and chart, from its rows in read (day) order; nothing when none of them
// lies within the card's window.
std::optional<ChartLine> lineOf(const std::vector<const ChartRank*>& rows, Day windowStart) {
    const ChartRank* latest = nullptr;
    // Only a row inside the window can found a line; older rows serve just its change and trace.
    for (const ChartRank* row : rows) {
        if (row->day >= windowStart && (latest == nullptr || row->day > latest->day))
            latest = row;
    }
    if (latest == nullptr)
        return std::nullopt;

    std::map<Day, const ChartRank*> byDay;
    for (const ChartRank* row : rows)
        byDay.insert_or_assign(row->day, row);

    ChartLine line;
    line.country = latest->country;
    line.chart = latest->chart;
    line.genre = latest->genre;
    line.genreName = latest->genreName;
    line.rank = latest->rank;
    line.listed = latest->listed;
    line.day = latest->day;
    // Old rank minus new, so a climb is positive: 12 a week before and 8 now give 4. The change
    // stays absent when either day has no rank.
    if (auto before = byDay.find(latest->day.adding(-changeSpan)); before != byDay.end()) {
        if (before->second->rank && latest->rank)
            line.change = *before->second->rank - *latest->rank;
    }
    // The trace ends on the line's latest day, which may lie before today. A day without a row
    // keeps a point without status, so a gap in reading stays distinct from a day read without a
    // rank.
    for (Day day : latest->day.adding(-(CategoryCharts::days - 1)).through(latest->day)) {
        SeriesPoint point{day, std::nullopt};
        if (auto found = byDay.find(day); found != byDay.end()) {
            const ChartRank& row = *found->second;
            point.status =
                row.rank ? ObservationStatus::measured(*row.rank) : ObservationStatus::notRanked(row.listed);
        }
        line.trace.push_back(std::move(point));
    }
    return line;
}

// The free or the paid line, whichever was read later; the free one on the same day.
std::optional<ChartLine> mainLine(const Lines& lines) {
    // An app whose price changed within the window can have both lines; the one not chosen does
    // not reach the card.
    const std::optional<ChartLine>* chosen = nullptr;
    for (ChartKind kind : {ChartKind::topFree, ChartKind::topPaid}) {
        const std::optional<ChartLine>& candidate = lines[static_cast<size_t>(kind)];
        if (candidate && (chosen == nullptr || candidate->day > (*chosen)->day))
            chosen = &candidate;
    }
    if (chosen == nullptr)
        return std::nullopt;
    return *chosen;
}

// An absent line or rank sorts after every rank.
std::pair<bool, int64_t> rankKey(const std::optional<ChartLine>& line) {
    // False sorts before true, so {false, 200} comes ahead of {true, 0} and the 0 is never weighed
    // against a real rank.
    if (!line || !line->rank)
        return {true, 0};
    return {false, *line->rank};
}

std::optional<ChartLine> bestLine(const std::vector<CountryCharts>& countries) {
    // The countries come sorted by main rank, so the first ranked main line is also the best one.
    // It wins over any grossing rank: a main 150 is chosen before a grossing 3.
    for (const CountryCharts& country : countries) {
        if (country.main && country.main->rank)
            return country.main;
    }
    const ChartLine* best = nullptr;
    for (const CountryCharts& country : countries) {
        if (country.grossing && country.grossing->rank &&
            (best == nullptr || *country.grossing->rank < *best->rank))
            best = &*country.grossing;
    }
    return best ? std::optional<ChartLine>(*best) : std::nullopt;
}

// The most recently read line of the card; the first in the card's order among lines of that day.
const ChartLine* newestLine(const std::vector<CountryCharts>& countries) {
    // The result points into the given countries, so it holds only while that vector is left
    // alone.
    const ChartLine* newest = nullptr;
    for (const CountryCharts& country : countries) {
        for (const std::optional<ChartLine>* line : {&country.main, &country.grossing}) {
            if (*line && (newest == nullptr || (*line)->day > newest->day))
                newest = &**line;
        }
    }
    return newest;
}

}  // namespace

// Unique within one card, which has at most one line per country and chart. The app is not part of
// it, so lines of two apps can share an id.
std::string ChartLine::id() const {
    return country + "|" + std::string(storedValue(chart));
}

namespace CategoryCharts {

std::optional<CategoryChartsCard> card(const QuorvelDatabase& db, const TrackedApp& app, Day today) {
    if (!app.isMine || !app.id)
        return std::nullopt;
    CategoryChartsCard card;
    card.appID = *app.id;
    if (!AppStoreCharts::publishes(app.store)) {
        card.state = CategoryChartsCard::State::googlePlay;
        card.store = app.store;
        return card;
    }
    card.store = Store::appStore;

    // Both end days count, hence the minus one. The groups below keep pointers into these rows, so
    // the vector must not change after they are filled.
    std::vector<ChartRank> rows = ChartStore::chartRanks(db, *app.id, today.adding(-(daysRead - 1)), today);
    std::map<std::pair<std::string, ChartKind>, std::vector<const ChartRank*>> groups;
    for (const ChartRank& row : rows)
        groups[{row.country, row.chart}].push_back(&row);

    const Day windowStart = today.adding(-(days - 1));
    std::map<std::string, Lines> byCountry;
    for (const auto& [key, group] : groups) {
        // A group without a row in the window adds no country, which is what makes an empty map
        // mean waiting. The chart's enum value is the index, so each kind's value must stay below
        // the size of allChartKinds.
        if (std::optional<ChartLine> made = lineOf(group, windowStart))
            byCountry[key.first][static_cast<size_t>(key.second)] = std::move(made);
    }
    if (byCountry.empty()) {
        card.state = CategoryChartsCard::State::waiting;
        return card;
    }

    std::vector<std::string> codes;
    for (const auto& entry : byCountry)
        codes.push_back(entry.first);
    for (const std::string& code : ReadModels::sortedCountries(codes)) {
        const Lines& lines = byCountry.at(code);
        card.countries.push_back(
            CountryCharts{code, mainLine(lines), lines[static_cast<size_t>(ChartKind::topGrossing)]});
    }
    // Stable: countries of equal ranks keep the country order.
    std::stable_sort(card.countries.begin(), card.countries.end(),
                     [](const CountryCharts& a, const CountryCharts& b) {
                         // Grossing decides only between equal or absent main ranks: main 5
                         // without grossing comes before main 9 with grossing 1.
                         return std::make_pair(rankKey(a.main), rankKey(a.grossing)) <
                                std::make_pair(rankKey(b.main), rankKey(b.grossing));
                     });

    card.state = CategoryChartsCard::State::read;
    card.best = bestLine(card.countries);
    // Lines can carry different genres when the app's category changed between reads, so the
    // latest read names the card's.
    if (const ChartLine* newest = newestLine(card.countries)) {
        card.genre = newest->genre;
        card.genreName = newest->genreName;
    }
    return card;
}

}  // namespace CategoryCharts

}  // namespace quorvel
