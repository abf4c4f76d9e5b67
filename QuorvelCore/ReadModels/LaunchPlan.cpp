/*
 * Reads an app's tracked cells once and derives the plan from them: the countries, one row for
 * each cell and the keyword count. Each row combines stored search results, store apps and a
 * popularity figure, and the rows are sorted only after the countries are known, because their
 * order breaks ties. The steps are not kept in the plan but worked out from its fields at each
 * call. The export table works from the finished plan alone, without the database.
 */
#include "QuorvelCore/ReadModels/LaunchPlan.h"

#include <algorithm>
#include <map>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/AppBriefs.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/ReadModels/ReadModels+Grid.h"
#include "QuorvelCore/Search/PopularityEstimates.h"
#include "QuorvelCore/Strings/Plan.h"
#include "QuorvelCore/Vocabulary/ReadModels+CountryOrder.h"

namespace quorvel {

std::optional<LaunchStep::Kind> launchStepKind(int64_t rawValue) {
    // The bounds restate the range of Kind by hand: a new kind needs the upper one raised, or its
    // raw value gives none.
    if (rawValue < 0 || rawValue > 3)
        return std::nullopt;
    return static_cast<LaunchStep::Kind>(rawValue);
}

std::string_view storedValue(LaunchStep::State state) {
    switch (state) {
        case LaunchStep::State::done:
            return "done";
        case LaunchStep::State::partly:
            return "partly";
        case LaunchStep::State::toDo:
            return "toDo";
    }
    return "toDo";
}

bool LaunchPlanModel::linked() const {
    return !app.isDraft();
}

std::vector<LaunchStep> LaunchPlanModel::steps() const {
    std::optional<std::string_view> text;
    // A view into the plan's own brief, used only during this call.
    if (brief)
        text = brief->text;
    return LaunchPlan::steps(text, keywords, listings, linked());
}

namespace {

// The popularity a row is ordered by; a row without one comes after every row with one.
int64_t popularityValue(const LaunchKeyword& row) {
    // The -1 serves the ordering only; the export checks for a figure first and leaves the cell
    // empty without one.
    return row.popularity ? row.popularity->value() : -1;
}

// The top ten of the phrase: today's stored results, else the day before's.
std::vector<SearchEntry> topTen(const QuorvelDatabase& db, int64_t phraseID, Day today) {
    std::vector<SearchEntry> top = ObservationStore::serp(db, today, phraseID);
    // The two days are never mixed: a single result stored today wins over a full list from the
    // day before.
    if (top.empty())
        top = ObservationStore::serp(db, today.adding(-1), phraseID);
    if (top.size() > 10)
        top.resize(10);
    return top;
}

LaunchKeyword keywordRow(const QuorvelDatabase& db, const TrackedApp& app, const TrackingRow& tracking,
                         Day today) {
    const Phrase& phrase = tracking.phrase;
    const int64_t phraseID = phrase.id.value_or(0);
    LaunchKeyword row{phraseID, phrase.text, phrase.market.country};

    const std::vector<SearchEntry> top = topTen(db, phraseID, today);
    std::vector<std::string> ids;
    for (const SearchEntry& entry : top)
        ids.push_back(entry.id);
    const std::map<std::string, StoreApp> stored =
        StoreAppStore::storeApps(db, app.store, ids, phrase.market.country);

    // One entry for each result, empty for an app that is not stored, so the competition is worked
    // out over the whole top ten and not just the known apps.
    std::vector<std::optional<AppFace>> faces;
    int64_t small = 0;
    for (const SearchEntry& entry : top) {
        const auto found = stored.find(entry.id);
        if (found == stored.end()) {
            faces.emplace_back();
            continue;
        }
        const AppFace& face = found->second.face;
        faces.emplace_back(face);
        if (!face.ratingCount)
            continue;
        // A missing rating count is unknown, not zero. With ten results, six of them with a count
        // and two of those below 100, known is 6 and smallApps 2; exactly 100 ratings is no longer
        // small.
        ++row.known;
        if (*face.ratingCount < LaunchPlan::smallRatings) {
            ++small;
            row.smallAppIDs.push_back(entry.id);
        }
    }
    row.competition = Competition::of(faces);
    // Keeps "none of them is small" (0) apart from "nothing known" (no value).
    if (row.known > 0)
        row.smallApps = small;
    row.popularity = PopularityEstimates::figure(phrase.text, phrase.market, db);
    return row;
}

}  // namespace

namespace LaunchPlan {

LaunchPlanModel model(const QuorvelDatabase& db, const TrackedApp& app, Day today) {
    if (!app.id)
        throw StorageError::corrupt("app without id");
    const std::vector<ReadModels::TrackedCell> cells = ReadModels::cells(db, app, today);

    LaunchPlanModel plan{app, today};
    std::vector<std::string> codes;
    for (const ReadModels::TrackedCell& cell : cells)
        codes.push_back(cell.row.phrase.market.country);
    plan.countries = ReadModels::sortedCountries(codes);

    for (ProposalLanguage& language : ProposalLanguage::choices(db, app, today)) {
        // The locale has to be read before the language is moved into the listing on the next
        // line.
        const bool written = AppBriefs::hasProposal(db, *app.id, language.locale);
        plan.listings.push_back(LaunchListing{std::move(language), written});
    }

    for (const ReadModels::TrackedCell& cell : cells)
        plan.rows.push_back(keywordRow(db, app, cell.row, today));
    // Each country's position in the plan. The comparison below looks countries up with at(),
    // which throws for one not listed, so countries and rows must come from the same cells.
    std::map<std::string, size_t> place;
    for (size_t index = 0; index < plan.countries.size(); ++index)
        place.emplace(plan.countries[index], index);
    // Higher popularity first, then country place, then keyword. Figures 40 in the second country,
    // 40 in the first and none come out as first country, second country, none. Rows equal in all
    // three keep the order of the cells.
    std::stable_sort(plan.rows.begin(), plan.rows.end(), [&](const LaunchKeyword& a, const LaunchKeyword& b) {
        const int64_t left = popularityValue(a), right = popularityValue(b);
        if (left != right)
            return left > right;
        const size_t leftPlace = place.at(a.country), rightPlace = place.at(b.country);
        if (leftPlace != rightPlace)
            return leftPlace < rightPlace;
        return a.keyword < b.keyword;
    });

    plan.brief = AppBriefs::brief(db, *app.id);
    plan.keywords = static_cast<int64_t>(cells.size());
    return plan;
}

std::vector<LaunchStep> steps(const std::optional<std::string_view>& brief, int64_t keywords,
                              const std::vector<LaunchListing>& listings, bool linked) {
    using State = LaunchStep::State;
    // A brief of nothing but whitespace counts as not written.
    const State whatItDoes = brief && !trimmingWhitespace(*brief).empty() ? State::done : State::toDo;
    const int64_t written = std::count_if(listings.begin(), listings.end(),
                                          [](const LaunchListing& listing) { return listing.written; });
    State listing = State::partly;
    if (written == 0)
        listing = State::toDo;
    else if (written == static_cast<int64_t>(listings.size()))
        listing = State::done;
    return {
        {LaunchStep::Kind::whatItDoes, whatItDoes},
        {LaunchStep::Kind::keywords, keywords > 0 ? State::done : State::toDo},
        {LaunchStep::Kind::listing, listing},
        {LaunchStep::Kind::launch, linked ? State::done : State::toDo},
    };
}

// A partly done listing does not count.
int64_t done(const std::vector<LaunchStep>& steps) {
    return std::count_if(steps.begin(), steps.end(),
                         [](const LaunchStep& step) { return step.state == LaunchStep::State::done; });
}

}  // namespace LaunchPlan

namespace DataTables {

DataTable launchPlan(const LaunchPlanModel& plan) {
    DataTable table;
    table.name = plan.app.displayName() + " · " + Strings::Plan::launchPlan() + " · " + plan.day.string();
    table.columns = {Strings::Plan::keyword(), Strings::Plan::country(), Strings::Plan::popularity(),
                     Strings::Plan::difficulty(), Strings::Plan::smallAppsColumn()};
    // The values follow the order of the columns above. An unknown figure becomes an empty cell,
    // while a known zero, such as no small apps, is written as "0".
    for (const LaunchKeyword& row : plan.rows) {
        table.rows.push_back({
            row.keyword,
            uppercased(row.country),
            row.popularity ? std::to_string(popularityValue(row)) : std::string(),
            row.competition ? std::to_string(Competition::difficulty(row.competition->medianReviews))
                            : std::string(),
            row.smallApps ? std::to_string(*row.smallApps) : std::string(),
        });
    }
    return table;
}

}  // namespace DataTables

}  // namespace quorvel
