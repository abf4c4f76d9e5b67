/*
 * Builds the rating and category sections from read models and writes them as JSON. rating() stops
 * early when the chart has no latest reading; otherwise it adds the layout and one labelled point
 * per reading. category() first decides whether there is a layout, because the title, scope, quiet
 * line, rank and legend depend on it, and then adds a row per country with the help of cell().
 */
#include "QuorvelModels/Overview/OverviewPresenter+Charts.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Strings/Charts.h"
#include "QuorvelCore/Strings/Lists.h"
#include "QuorvelCore/Strings/OverviewScale.h"
#include "QuorvelCore/Strings/Ratings.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/Overview/OverviewPresenter+Cells.h"

namespace quorvel::OverviewPresenter {

Rating rating(const std::optional<RatingChart>& chart, bool opens) {
    Rating section;
    section.title = Strings::OverviewScale::rating();
    section.outOfFive = Strings::OverviewScale::outOfFive();
    section.newRatings = uppercased(Strings::OverviewScale::newRatingsEachWeek());
    section.opens = opens;
    // The scope names the country even for a chart that turns out to have no latest reading.
    section.scope = chart ? Strings::countryName(chart->country) + ", " + Strings::OverviewScale::weeks(12)
                          : Strings::OverviewScale::weeks(12);
    // Returning here leaves the layout and points unset, so a section has either a layout or the
    // empty text.
    if (!chart || !chart->latest()) {
        section.empty = Strings::Ratings::readNext();
        return section;
    }
    section.layout = RatingChartLayout::of(*chart);
    for (const RatingReading& reading : chart->readings) {
        // The middle of the reading's day as a share of the 84 days in 12 weeks: a day count of 0
        // gives 0.5 / 84, about 0.006, and 83 gives 83.5 / 84, about 0.994.
        const double x = (static_cast<double>(RatingChartLayout::days(chart->first, reading.day)) + 0.5) / 84;
        section.points.push_back(
            {x, Strings::shortDay(reading.day), Strings::decimal(reading.rating, reading.exact ? 2 : 1)});
    }
    return section;
}

Category category(const CategoryChartsCard& card) {
    Category section;
    const std::string name = Strings::Charts::category(card.genre.value_or(0), card.genreName);
    // A layout needs both a finished read and a best chart; the later steps test the layout rather
    // than the best chart.
    if (card.state == CategoryChartsCard::State::read && card.best)
        section.layout = CategoryChartLayout::of(*card.best, name);
    // The first country with a main line names the main chart for the whole section; topFree
    // stands in when none has one.
    ChartKind mainKind = ChartKind::topFree;
    for (const CountryCharts& country : card.countries)
        if (country.main) {
            mainKind = country.main->chart;
            break;
        }
    section.mainChart = Strings::Charts::chart(mainKind);
    section.grossingChart = Strings::Charts::chart(ChartKind::topGrossing);
    section.title = section.layout ? section.layout->title : Strings::Charts::title();
    section.help = Strings::Charts::help();
    if (section.layout)
        section.scope = section.layout->scope;
    if (card.state == CategoryChartsCard::State::read && !card.countries.empty())
        section.showAll = Strings::Lists::showAll(static_cast<int64_t>(card.countries.size()));
    section.showLess = Strings::Lists::showLess();
    // The quiet line stands in for the chart, so a card that was read gets one only without a
    // layout.
    switch (card.state) {
        case CategoryChartsCard::State::waiting:
            section.quiet =
                Line{Strings::Charts::waiting(), Hue::graphite, Ph::hourglassMedium, false, false};
            break;
        case CategoryChartsCard::State::read:
            if (!section.layout) {
                section.quiet =
                    Line{Strings::Charts::notInCharts(name, static_cast<int64_t>(card.countries.size())),
                         Hue::graphite, Ph::ranking, false, false};
                section.quietHelp = Strings::Charts::notInChartsHelp();
            }
            break;
        case CategoryChartsCard::State::googlePlay:
            // This state covers the Mac store as well, so the text depends on the card's store.
            section.quiet =
                Line{card.store == Store::mac ? Strings::Charts::mac() : Strings::Charts::googlePlay(),
                     Hue::graphite, Ph::info, false, false};
            break;
    }
    // The number and its ending are kept apart: rank 3 gives "3" and the result of
    // ordinalSuffix(3).
    if (section.layout && section.layout->rank) {
        section.rank = std::to_string(*section.layout->rank);
        section.suffix = Strings::ordinalSuffix(*section.layout->rank);
    }
    // The legend for hatching is given only when the layout has gaps to explain.
    if (section.layout && !section.layout->gaps.empty())
        section.hatched = Strings::OverviewScale::hatched();
    section.lastDays = Strings::Charts::lastDays();
    for (const CountryCharts& country : card.countries) {
        ChartRow row;
        row.country = Strings::flag(country.country) + "  " + Strings::countryName(country.country);
        // A country may lack either line; its cell then stays as ChartRow sets it by default.
        if (country.main)
            row.main = cell(*country.main);
        if (country.grossing)
            row.grossing = cell(*country.grossing);
        section.rows.push_back(std::move(row));
    }
    return section;
}

void to_json(JSON& json, const Rating::Point& point) {
    json = JSON::object();
    json["x"] = point.x;
    json["day"] = point.day;
    json["value"] = point.value;
}

void to_json(JSON& json, const Rating& rating) {
    json = JSON::object();
    json["title"] = rating.title;
    json["scope"] = rating.scope;
    putOptional(json, "layout", rating.layout);
    json["outOfFive"] = rating.outOfFive;
    json["points"] = rating.points;
    json["newRatings"] = rating.newRatings;
    putOptional(json, "empty", rating.empty);
    json["emptyGlyph"] = rawValue(rating.emptyGlyph);
    json["opens"] = rating.opens;
}

void to_json(JSON& json, const Category& category) {
    json = JSON::object();
    json["title"] = category.title;
    json["help"] = category.help;
    putOptional(json, "scope", category.scope);
    putOptional(json, "showAll", category.showAll);
    json["showLess"] = category.showLess;
    putOptional(json, "quiet", category.quiet);
    putOptional(json, "quietHelp", category.quietHelp);
    putOptional(json, "layout", category.layout);
    putOptional(json, "rank", category.rank);
    putOptional(json, "suffix", category.suffix);
    putOptional(json, "hatched", category.hatched);
    json["lastDays"] = category.lastDays;
    json["mainChart"] = category.mainChart;
    json["grossingChart"] = category.grossingChart;
    json["rows"] = category.rows;
}

}  // namespace quorvel::OverviewPresenter
