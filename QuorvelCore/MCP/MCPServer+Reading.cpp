// The tool dispatcher and the seven tools that only read: each a thin projection of a read model onto
// an object with snake-case keys. Optional values are written as null; lists keep their model's order.
#include <algorithm>
#include <set>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Competitors/CompetitorFinder.h"
#include "QuorvelCore/Competitors/MeasuredCompetitors.h"
#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/MCP/MCPServer.h"
#include "QuorvelCore/MCP/MCPTodayReads.h"
#include "QuorvelCore/Measurement/Seal.h"
#include "QuorvelCore/ReadModels/ReadModels+Grid.h"
#include "QuorvelCore/ReadModels/ReadModels+Keyword.h"
#include "QuorvelCore/ReadModels/ReadModels+Today.h"
#include "QuorvelCore/ReadModels/SharedReads.h"
#include "QuorvelCore/Search/Ideas.h"
#include "QuorvelCore/Strings/MCP.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Vocabulary/TermMatching.h"

namespace quorvel {

namespace {

// Counted in characters and handed to words(), which throws for a longer seed instead of cutting
// it.
constexpr int64_t seedLimit = 100;
// Used only when the call names no number of days; a number that is given is clamped to 1 through
// mostDays instead.
constexpr int64_t defaultDays = 30;
constexpr int64_t mostDays = 3650;

JSON storeText(Store value) {
    return std::string(storedValue(value));
}

JSON day(const Day& value) {
    return value.string();
}

// Has one overload for each kind of status, and std::visit picks by the kind held, so a kind added
// to the variant needs an overload here. Each writes the "status" tag and just the keys that
// belong to that kind: a not_ranked object carries "cap" and no "rank" key at all, while a
// corrected one has "rank", possibly null. A reader must look at the tag before the other keys.
struct StatusWriter {
    JSON& out;
    void operator()(const ObservationStatus::Measured& c) const {
        out["status"] = "measured";
        out["rank"] = c.rank;
        out["min"] = orNull(c.min);
        out["max"] = orNull(c.max);
    }
    void operator()(const ObservationStatus::NotRanked& c) const {
        out["status"] = "not_ranked";
        out["cap"] = c.cap;
    }
    void operator()(const ObservationStatus::Corrected& c) const {
        out["status"] = "corrected";
        out["corrected_to"] = c.to;
        out["rank"] = orNull(c.rank);
    }
    void operator()(const ObservationStatus::Suspect& c) const {
        out["status"] = "suspect";
        out["reason"] = c.reason;
        out["rank"] = orNull(c.rank);
    }
    void operator()(const ObservationStatus::Failed& c) const {
        out["status"] = "failed";
        // The stored value is the stable code for programs, and "why" below is the sentence for
        // people. Suspect differs: its reason is written as it stands, with no "why".
        out["reason"] = std::string(storedValue(c.reason));
        out["why"] = Strings::reason(c.reason);
    }
    void operator()(const ObservationStatus::Skipped& c) const {
        out["status"] = "skipped";
        out["reason"] = std::string(storedValue(c.reason));
        out["why"] = Strings::reason(c.reason);
    }
};

// The status object's members added to `out`.
void addStatus(JSON& out, const std::optional<ObservationStatus>& status) {
    // A missing status still gets a tag, so every object passed through here has a "status" key.
    // Keys already in the object stay, which lets gridOf() fill in phrase, day and provisional
    // first; a new key there must not share a name with one that StatusWriter sets.
    if (!status) {
        out["status"] = "none";
        return;
    }
    std::visit(StatusWriter{out}, status->value());
}

JSON texts(const std::vector<std::string>& values) {
    JSON list = JSON::array();
    for (const std::string& value : values)
        list.push_back(value);
    return list;
}

}  // namespace

// Starts from an empty object, so the caller can add its own members afterwards, as history() does
// with "day".
JSON MCPServer::status(const std::optional<ObservationStatus>& value) {
    JSON out = JSON::object();
    addStatus(out, value);
    return out;
}

JSON MCPServer::call(std::string_view name, const JSON& arguments) const {
    // Read once and passed down, so a call that runs across midnight keeps to one day throughout.
    const Day current = today();
    if (name == "apps")
        return apps();
    if (name == "status")
        return statusOf(arguments, current);
    if (name == "today")
        return todayOf(arguments, current);
    if (name == "grid")
        return gridOf(arguments, current);
    if (name == "keyword_history")
        return history(arguments, current);
    if (name == "competitors")
        return competitors(arguments, current);
    if (name == "keyword_ideas")
        return ideas(arguments);
    // The app is picked before track() is entered, so an error in choosing it ends the call before
    // anything is added. follow() gets no app, because its "app" argument names the competitor,
    // not one of the user's own.
    if (name == "track_keyword")
        return track(arguments, pick(arguments), current);
    if (name == "follow_competitor")
        return follow(arguments, current);
    // check() lets a name that is no tool pass, so this is where such a name is reported. A tool
    // added to tools() also needs a branch above, or its calls end here.
    throw ToolError(Strings::MCP::unknownTool(name));
}

// Lists every app in the database, the user's own and others alike; "mine" tells them apart.
JSON MCPServer::apps() const {
    JSON list = JSON::array();
    for (const TrackedApp& app : db->apps()) {
        JSON entry = JSON::object();
        entry["id"] = orNull(app.id);
        entry["store"] = storeText(app.store);
        entry["store_id"] = app.storeID;
        entry["name"] = app.name;
        entry["mine"] = app.isMine;
        entry["label"] = orNull(app.label);
        list.push_back(std::move(entry));
    }
    return list;
}

// Answers for the day asked, or for the current day when none is given. The day applies to both
// the seals and the alerts.
JSON MCPServer::statusOf(const JSON& arguments, Day current) const {
    Day asked = current;
    if (const JSON* given = member(arguments, "day")) {
        // A value that is no string takes the same path as a string that does not parse, so both
        // end in the error that explains the day format.
        const std::optional<Day> parsed =
            given->is_string() ? Day::parse(given->get_ref<const std::string&>()) : std::nullopt;
        if (!parsed)
            throw ToolError(Strings::MCP::dayFormat());
        asked = *parsed;
    }
    // Taken once before the loop, so that the seals of all apps are judged at the same moment.
    const Instant instant = now();
    JSON apps = JSON::array();
    for (const TrackedApp& app : db->apps()) {
        if (!app.isMine)
            continue;
        JSON entry = JSON::object();
        entry["app"] = app.name;
        entry["store"] = storeText(app.store);
        entry["seal"] = Seal::text(Seal::state(db, app, asked, instant), calendar);
        apps.push_back(std::move(entry));
    }
    JSON alerts = JSON::array();
    // Chosen by day alone: the alerts are not narrowed to the apps listed above.
    for (const Alert& alert : AlertStore::alerts(*db, asked))
        alerts.push_back(JSON{{"kind", std::string(storedValue(alert.kind))}, {"message", alert.message}});
    JSON result = JSON::object();
    result["day"] = day(asked);
    result["apps"] = std::move(apps);
    result["alerts"] = std::move(alerts);
    return result;
}

JSON MCPServer::todayOf(const JSON& arguments, Day current) const {
    const TrackedApp app = pick(arguments);
    // The reads below are made for a stored app, so one without an id counts as a damaged record
    // and not as a mistake of the caller; hence a StorageError and no ToolError.
    if (!app.id)
        throw StorageError::corrupt("app without id");
    // Only the reads the answer shows: the alerts, rivals and their changes of the window's today
    // page are most of its statements and none of this answer, nor are the grid and the moves' traces.
    const ReadModels::SharedReads shared = MCPTodayReads::of(*db, app, current);
    // Filled one read at a time, with the trackings in the shared reads used again for the seal
    // and the experiments. Whoever adds another part of the model to the answer must first fill
    // its read here, since a member left unset holds just its default.
    ReadModels::TodayReads reads;
    reads.seal = ReadModels::TodayReads::sealOf(db, shared.trackings, app, current, now());
    reads.measuredBefore = ReadModels::TodayReads::measuredBeforeOf(*db, app, current);
    reads.overtakes = ReadModels::TodayReads::overtakesOf(*db, shared);
    reads.experiments = ReadModels::TodayReads::experimentsOf(*db, shared.trackings, app, current);
    // Takes over the reads, so all of them must be set before this line and none used after it.
    const TodayModel model = ReadModels::today(shared, std::move(reads), calendar);
    JSON moves = JSON::array();
    for (const MoveRow& row : model.moves) {
        const Move& move = row.move;
        moves.push_back(JSON{{"phrase", move.phrase},
                             {"country", move.country},
                             {"from", move.from},
                             {"to", move.to},
                             {"delta", move.delta()}});
    }
    JSON overtaken = JSON::array();
    // Their rank is a plain number, but the user's own may be missing and is then null, so a
    // reader cannot count on subtracting the two.
    for (const Overtake& overtake : model.overtakes)
        overtaken.push_back(JSON{{"competitor", overtake.competitor},
                                 {"phrase", overtake.phrase},
                                 {"country", overtake.country},
                                 {"their_rank", overtake.competitorRank},
                                 {"my_rank", orNull(overtake.myRank)}});
    JSON corrections = JSON::array();
    for (const Correction& correction : model.corrections)
        corrections.push_back(JSON{{"typed", correction.typed},
                                   {"corrected", correction.corrected},
                                   {"countries", texts(correction.countries)}});
    JSON experiments = JSON::array();
    for (const ExperimentProgress& experiment : model.experiments)
        experiments.push_back(JSON{{"field", std::string(storedValue(experiment.field))},
                                   {"country", experiment.country},
                                   {"opened", day(experiment.openedOn)},
                                   {"verdict_on", day(experiment.verdictOn)},
                                   {"up", experiment.up()},
                                   {"same", experiment.same()},
                                   {"down", experiment.down()}});
    JSON result = JSON::object();
    result["day"] = day(current);
    result["app"] = app.name;
    result["store"] = storeText(app.store);
    result["seal"] = model.sealText;
    result["headline"] = model.headline;
    result["moves"] = std::move(moves);
    result["overtaken_by"] = std::move(overtaken);
    result["corrections"] = std::move(corrections);
    result["experiments"] = std::move(experiments);
    return result;
}

// Writes a row for each concept, with its cells keyed by country. Since object keys are sorted
// when the answer is written, "countries" is what carries the order of the columns.
JSON MCPServer::gridOf(const JSON& arguments, Day current) const {
    const TrackedApp app = pick(arguments);
    const GridModel grid = ReadModels::grid(*db, app, current);
    JSON rows = JSON::array();
    for (const GridRow& row : grid.rows) {
        JSON cells = JSON::object();
        for (const auto& [country, cell] : row.cells) {
            JSON entry = JSON::object();
            // Written for each cell and not once for the row, because a row stands for a concept
            // and its wording can differ from country to country.
            entry["phrase"] = cell.phrase;
            entry["day"] = day(cell.day);
            // The presence of a count decides, not its size: a count of 0 samples so far still
            // makes the cell provisional.
            entry["provisional"] = cell.samplesSoFar.has_value();
            addStatus(entry, cell.status);
            cells[country] = std::move(entry);
        }
        // The field ends in an underscore because concept is a keyword from C++20 on; the key in
        // the answer does without it.
        rows.push_back(JSON{{"concept", row.concept_}, {"cells", std::move(cells)}});
    }
    JSON result = JSON::object();
    result["app"] = app.name;
    result["countries"] = texts(grid.columns);
    result["rows"] = std::move(rows);
    return result;
}

JSON MCPServer::history(const JSON& arguments, Day current) const {
    const TrackedApp app = pick(arguments);
    const std::optional<std::string> phrase = words(arguments, "phrase", phraseLimit);
    const std::optional<std::string> code = country(member(arguments, "country"), app.store);
    // check() has made sure that both members are present, but a blank text still comes back from
    // the readers as nothing, so it has to be caught here.
    if (!phrase || !code)
        throw ToolError(Strings::MCP::phraseAndCountryRequired());
    // Looks for the app's tracking in this country whose text TermMatching takes to be the same as
    // the phrase given. The first match wins. The answer later shows the tracked spelling, which
    // may differ from the one the caller typed.
    std::optional<TrackingRow> tracked;
    for (const TrackingRow& row : db->trackings(*app.id))
        if (row.phrase.market.country == *code && TermMatching::same(row.phrase.text, *phrase)) {
            tracked = row;
            break;
        }
    // A row without a phrase id is reported as not tracked too, since the model below is read by
    // that id.
    if (!tracked || !tracked->phrase.id)
        throw ToolError(Strings::MCP::notTracked(*phrase, app.name, *code));
    // Out-of-range numbers are moved to the nearest limit without an error: absent gives 30, 0 or
    // -5 gives 1, and 5000 gives 3650.
    const int64_t days =
        std::clamp(integer(member(arguments, "days")).value_or(defaultDays), int64_t{1}, mostDays);
    const KeywordDetailModel model =
        ReadModels::keyword(*db, app, *tracked->phrase.id, days, current, calendar);

    JSON series = JSON::array();
    for (const SeriesPoint& point : model.series) {
        JSON entry = status(point.status);
        entry["day"] = day(point.day);
        series.push_back(std::move(entry));
    }
    JSON top = JSON::array();
    // Writes every row the model holds; the cut that the key "top10" speaks of is not made here.
    for (const SerpRow& row : model.serp)
        top.push_back(
            JSON{{"rank", row.rank}, {"id", row.entry.id}, {"name", row.entry.name}, {"mine", row.isMine}});
    JSON result = JSON::object();
    result["app"] = app.name;
    result["phrase"] = tracked->phrase.text;
    result["country"] = *code;
    result["current"] = status(model.current);
    result["provisional_samples"] = orNull(model.currentSamplesSoFar);
    // Both branches must be JSON for the conditional to compile, hence the explicit null.
    result["best"] =
        model.best ? JSON{{"rank", model.best->rank}, {"day", day(model.best->day)}} : JSON(nullptr);
    result["delta_7_days"] = orNull(model.delta7);
    result["series"] = std::move(series);
    result["top10"] = std::move(top);
    // Missing provenance becomes an empty list and not null, so a reader can walk it without a
    // test.
    result["provenance"] = model.provenance ? texts(model.provenance->lines) : JSON::array();
    return result;
}

JSON MCPServer::competitors(const JSON& arguments, Day current) const {
    const TrackedApp app = pick(arguments);
    // The answer shows no listing changes: they are not read.
    const MeasuredCompetitors measured = MeasuredCompetitors::withoutChanges(*db, app, current);
    JSON list = JSON::array();
    // Only competitors found in the app's own store are listed, in the order the finder ranks
    // them. "keywords_read" below asks the same finder about the same store, so the two belong
    // together.
    for (const FoundCompetitor& found : measured.finder.ranked(app.store)) {
        JSON entry = JSON::object();
        entry["store_id"] = found.app.storeID;
        entry["name"] = found.app.name;
        entry["subtitle"] = orNull(found.app.subtitle);
        entry["keywords"] = texts(found.keywords);
        entry["ahead_on"] = texts(found.ahead);
        entry["searches"] = found.searches;
        entry["best"] =
            JSON{{"rank", found.best.rank}, {"keyword", found.best.keyword}, {"country", found.best.country}};
        entry["countries"] = texts(found.countries);
        // Matched by store id, not by name, against the competitors already followed.
        entry["followed"] = measured.followed.contains(found.app.storeID);
        list.push_back(std::move(entry));
    }
    JSON result = JSON::object();
    result["app"] = app.name;
    result["store"] = storeText(app.store);
    result["keywords_read"] = measured.finder.searchedKeywords(app.store);
    result["competitors"] = std::move(list);
    return result;
}

JSON MCPServer::ideas(const JSON& arguments) const {
    const std::optional<std::string> seed = words(arguments, "seed", seedLimit);
    // Also reached by a seed of nothing but white space, which passes check() because the member
    // is there.
    if (!seed)
        throw ToolError(Strings::MCP::seedRequired());
    const JSON* named = member(arguments, "store");
    // Must be settled first, because the country is checked against this store. A missing or
    // unknown name falls back to the App Store.
    const Store where = named && named->is_string()
                            ? parseStore(named->get_ref<const std::string&>()).value_or(Store::appStore)
                            : Store::appStore;
    const std::string code = country(member(arguments, "country"), where).value_or("us");
    // Tested after the arguments, so a bad seed or country is reported even when the stores cannot
    // be reached at all.
    if (!store)
        throw ToolError(Strings::MCP::storesUnreachable());
    const Market chosen = market(where, code, std::nullopt);

    std::set<std::string> tracked;
    std::optional<TrackedApp> yours;
    // Just the first of the user's own apps in this store is taken; keywords tracked for a second
    // one are not marked. With no such app the set stays empty and the search still runs.
    for (const TrackedApp& app : db->apps())
        if (app.isMine && app.store == where) {
            yours = app;
            break;
        }
    if (yours)
        for (const TrackingRow& row : db->trackings(*yours->id))
            if (row.phrase.market.store == where && row.phrase.market.country == code)
                tracked.insert(row.phrase.text);

    const Ideas::Found found = Ideas::find(*seed, chosen, *store->search, tracked);
    // Must come before the ideas are dereferenced below. An empty list of ideas is a normal
    // answer, while a store that gave none is an error.
    if (found.isUnavailable())
        throw ToolError(Strings::MCP::storeDidNotAnswer());
    JSON list = JSON::array();
    for (const WordIdea& idea : *found.ideas)
        list.push_back(JSON{{"text", idea.text}, {"tracked", idea.tracked}});
    JSON result = JSON::object();
    result["seed"] = *seed;
    result["store"] = storeText(where);
    result["country"] = code;
    result["ideas"] = std::move(list);
    return result;
}

}  // namespace quorvel
