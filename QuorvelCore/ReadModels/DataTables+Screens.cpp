#include "QuorvelCore/ReadModels/DataTables+Screens.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <unordered_map>

#include "QuorvelCore/Database/QuorvelDatabase+Observations.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/ReadModels/KeywordDetailModel.h"
#include "QuorvelCore/ReadModels/MarketModel.h"
#include "QuorvelCore/ReadModels/OverviewModel.h"
#include "QuorvelCore/ReadModels/TodayModel.h"
#include "QuorvelCore/Records/Competition.h"
#include "QuorvelCore/Strings/Competition.h"
#include "QuorvelCore/Strings/Export.h"
#include "QuorvelCore/Strings/Status.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::DataTables {

namespace {

std::string number(const std::optional<int64_t>& value) {
    return value ? std::to_string(*value) : std::string();
}

std::string joined(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& part : parts) {
        if (!out.empty())
            out += " · ";
        out += part;
    }
    return out;
}

std::string storeName(Store store) {
    return std::string(displayName(store));
}

std::string level(const std::optional<Competition>& competition) {
    return competition ? competition->label() : std::string();
}

std::string difficulty(const std::optional<Competition>& competition) {
    return competition ? std::to_string(Competition::difficulty(competition->medianReviews)) : std::string();
}

std::string reviews(const std::optional<Competition>& competition) {
    return competition ? std::to_string(competition->medianReviews) : std::string();
}

std::string withRank(std::string text, const std::optional<int64_t>& rank) {
    if (rank)
        text += " (" + std::to_string(*rank) + ")";
    return text;
}

}  // namespace

std::string position(const std::optional<ObservationStatus>& status) {
    if (!status)
        return Strings::Status::inProgress();
    if (const auto* measured = status->get<ObservationStatus::Measured>())
        return std::to_string(measured->rank);
    if (const auto* notRanked = status->get<ObservationStatus::NotRanked>())
        return ">" + std::to_string(notRanked->cap);
    if (const auto* corrected = status->get<ObservationStatus::Corrected>())
        return withRank(Strings::Status::correctedTo(corrected->to), corrected->rank);
    if (const auto* suspect = status->get<ObservationStatus::Suspect>())
        return withRank(Strings::Status::suspect(), suspect->rank);
    return Strings::Status::none();
}

DataTable today(const TodayModel& model) {
    DataTable table;
    table.name = joined({model.app.displayName(), storeName(model.app.store), model.day.string()});
    table.columns.push_back(Strings::Export::keyword());
    for (const std::string& country : model.grid.columns)
        table.columns.push_back(Strings::countryName(country));
    for (const GridRow& row : model.grid.rows) {
        std::vector<std::string> cells{row.concept_};
        for (const std::string& country : model.grid.columns) {
            const auto cell = row.cells.find(country);
            cells.push_back(cell == row.cells.end() ? std::string() : position(cell->second.status));
        }
        table.rows.push_back(std::move(cells));
    }
    return table;
}

DataTable keywords(const OverviewModel& model) {
    DataTable table;
    table.name = joined({model.app.displayName(), storeName(model.app.store), Strings::Export::keywords(),
                         model.day.string()});
    table.columns = {
        Strings::Export::keyword(),    Strings::Export::country(),     Strings::Export::rank(),
        Strings::Export::over7Days(),  Strings::Export::best(),        Strings::Export::popularity(),
        Strings::Export::difficulty(), Strings::Export::competition(), Strings::Export::reviews()};
    for (const KeywordRow& row : model.rows) {
        table.rows.push_back({row.keyword, Strings::countryName(row.country), position(row.status),
                              number(row.change), number(row.best), number(row.popularity),
                              difficulty(row.competition), level(row.competition), reviews(row.competition)});
    }
    return table;
}

DataTable market(const MarketModel& model) {
    DataTable table;
    table.name = joined({model.app.displayName(), storeName(model.app.store),
                         Strings::countryName(model.country), model.day.string()});
    table.columns = {Strings::Export::word(),        Strings::Export::meaning(),
                     Strings::Export::rank(),        Strings::Export::over7Days(),
                     Strings::Export::competition(), Strings::Export::difficulty(),
                     Strings::Export::reviews()};
    for (int64_t place = 1; place <= 5; ++place)
        table.columns.push_back(Strings::Export::place(place));
    for (const MarketRow& row : model.rows) {
        std::vector<std::string> cells{row.phrase,
                                       row.concept_,
                                       position(row.cell.status),
                                       number(row.delta7),
                                       level(row.competition),
                                       difficulty(row.competition),
                                       reviews(row.competition)};
        for (size_t place = 0; place < 5; ++place) {
            if (place >= row.top.size()) {
                cells.emplace_back();
                continue;
            }
            const TopApp& app = row.top[place];
            cells.push_back(app.name.empty() ? app.storeID : app.name);
        }
        table.rows.push_back(std::move(cells));
    }
    return table;
}

DataTable keyword(const KeywordDetailModel& model) {
    DataTable table;
    table.name = joined({model.app.displayName(), storeName(model.app.store), model.phrase.text,
                         Strings::countryName(model.phrase.market.country)});
    table.columns = {Strings::Export::day(), Strings::Export::position()};
    for (const SeriesPoint& point : model.series) {
        if (!point.status)
            continue;
        table.rows.push_back({point.day.string(), position(point.status)});
    }
    return table;
}

DataTable history(const QuorvelDatabase& db, Day from, Day to) {
    std::unordered_map<int64_t, TrackedApp> apps;
    for (TrackedApp& app : db.apps()) {
        if (app.id)
            apps.emplace(*app.id, std::move(app));
    }
    std::unordered_map<int64_t, Phrase> phrases;
    for (Phrase& phrase : db.phrases()) {
        if (phrase.id)
            phrases.emplace(*phrase.id, std::move(phrase));
    }
    std::unordered_map<int64_t, std::string> concepts;
    for (Concept& concept_ : db.concepts()) {
        if (concept_.id)
            concepts.emplace(*concept_.id, std::move(concept_.label));
    }

    struct Keyed {
        std::array<std::string, 4> key;
        std::vector<std::string> row;
    };
    std::vector<Keyed> rows;
    for (const RankObservation& observation : ObservationStore::finalObservations(db, from, to)) {
        const auto app = apps.find(observation.appID);
        const auto phrase = phrases.find(observation.phraseID);
        if (app == apps.end() || phrase == phrases.end())
            continue;
        const auto concept_ = concepts.find(phrase->second.conceptID);
        std::string spread;
        if (const auto* measured = observation.status.get<ObservationStatus::Measured>()) {
            if (measured->min && measured->max && *measured->min != *measured->max)
                spread = Strings::Export::spreadValue(*measured->min, *measured->max);
        }
        const std::string day = observation.day.string();
        const std::string& country = phrase->second.market.country;
        rows.push_back(
            {{day, fmt::format("{:012d}", app->second.id.value_or(0)), country, phrase->second.text},
             {day, app->second.displayName(), storeName(app->second.store), Strings::countryName(country),
              phrase->second.text, concept_ == concepts.end() ? std::string() : concept_->second,
              position(observation.status), spread}});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });

    DataTable table;
    table.name = "Keldra · " + Strings::Export::history(from.string(), to.string());
    table.columns = {Strings::Export::day(),
                     "App",
                     "Store",
                     Strings::Export::country(),
                     Strings::Export::word(),
                     Strings::Export::meaning(),
                     Strings::Export::position(),
                     Strings::Export::spread()};
    table.rows.reserve(rows.size());
    for (Keyed& keyed : rows)
        table.rows.push_back(std::move(keyed.row));
    return table;
}

DataTable ideas(const std::string& seed, Store store, const std::string& country,
                const std::vector<WordIdea>& ideas, const std::map<std::string, Ideas::Checked>& checks) {
    DataTable table;
    table.name = Strings::Export::ideas(joined({storeName(store), Strings::countryName(country), seed}));
    table.columns = {Strings::Export::idea(),       Strings::Export::alreadyTracked(),
                     Strings::Export::rank(),       Strings::Export::competition(),
                     Strings::Export::difficulty(), Strings::Export::reviews()};
    for (const WordIdea& idea : ideas) {
        std::vector<std::string> cells{idea.text,
                                       idea.tracked ? Strings::Export::yes() : Strings::Export::no()};
        const auto check = checks.find(Ideas::key(idea.text));
        if (check != checks.end() && check->second.checked) {
            const auto& result = *check->second.checked;
            cells.insert(cells.end(), {position(result.status), level(result.competition),
                                       difficulty(result.competition), reviews(result.competition)});
        } else {
            cells.insert(cells.end(), 4, std::string());
        }
        table.rows.push_back(std::move(cells));
    }
    return table;
}

}  // namespace quorvel::DataTables
