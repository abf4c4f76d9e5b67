/*
 * Assembles the overview page from the read models gathered in Reads and writes it as JSON.
 * present() settles the shared facts first, namely the state of the store figures, the country and
 * whether the trends belong to this app, and then fills the view section by section. put() writes
 * the view for both the tree and the stream. appOfText() and sweptIn() work on the written text:
 * they recognise its opening characters, so a finished text can have its sweep turned on without
 * being built again. The order of the first keys therefore matters to both halves.
 */
#include "QuorvelModels/Overview/OverviewPresenter+Page.h"

#include <charconv>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/JSONStreamTree.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/ReadModels/OverviewModel.h"
#include "QuorvelCore/ReadModels/RatingChart.h"
#include "QuorvelCore/ReadModels/TodayModel.h"
#include "QuorvelCore/Strings/Devices.h"
#include "QuorvelCore/Strings/Lists.h"
#include "QuorvelCore/Strings/Measuring.h"
#include "QuorvelCore/Strings/Overview.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Strings/ToWatch.h"
#include "QuorvelCore/Strings/Today.h"
#include "QuorvelModels/Shared/AttentionItems.h"

namespace quorvel::OverviewPresenter {

namespace {

// The switch has no default, so a compiler can warn when a Store gains a value without a title
// here. The final return covers a value outside the enumeration.
std::string storeTitle(Store store) {
    switch (store) {
        case Store::appStore:
            return "App Store";
        case Store::iPad:
            return "App Store \u00B7 iPad";
        case Store::mac:
            return "Mac App Store";
        case Store::googlePlay:
            return "Google Play";
    }
    return {};
}

// An absent id never matches.
bool isApp(const std::optional<int64_t>& id, int64_t other) {
    return id && *id == other;
}

}  // namespace

// The daily time is asked for only when there was no run today; the other states never call the
// function.
Pill pill(const TodayModel& today, const std::function<std::optional<std::string>()>& dailyTime,
          const std::string& clockTime, const std::optional<Day>& stoppedOn) {
    switch (today.seal.kind()) {
        case SealState::complete: {
            // A stop comes before the completion time: the seal glyph stays, but the pill turns
            // graphite and names the day instead of the clock time.
            if (stoppedOn)
                return {Ph::sealCheck, Hue::graphite, Strings::Measuring::measuredOn(*stoppedOn),
                        Strings::Measuring::measuredOnHelp(*stoppedOn)};
            const SealState::Complete* complete = today.seal.get<SealState::Complete>();
            const Instant at = complete ? complete->at : Instant{};
            return {Ph::sealCheck, Hue::gain,
                    Strings::Overview::measuredAt(Strings::clockTime(at, Calendar::current())), std::nullopt};
        }
        case SealState::partial:
            return {Ph::hourglassMedium, Hue::graphite, Strings::Overview::measuringNow(), std::nullopt};
        case SealState::suspect:
        case SealState::interrupted:
            return {Ph::warning, Hue::amberInk, today.sealText, std::nullopt};
        case SealState::noRunToday: {
            // Calling an empty std::function throws, so one that is not set counts as no daily
            // time.
            std::optional<std::string> time = dailyTime ? dailyTime() : std::nullopt;
            // Both texts are zero-padded "HH:mm", so they compare as times. A time gone by is no next one.
            if (time && *time < clockTime)
                time.reset();
            // With the clock at "09:05", a daily time of "07:30" has been dropped and the pill
            // says not measured today; "09:05" itself is kept as the next measurement.
            return {Ph::clock, Hue::graphite,
                    time ? Strings::Overview::nextMeasurement(*time) : Strings::Overview::notMeasuredToday(),
                    Strings::Overview::latestFigures()};
        }
    }
    return {};
}

std::optional<Watch> watch(const std::vector<AttentionItem>& items) {
    if (items.empty())
        return std::nullopt;
    const auto count = static_cast<int64_t>(items.size());
    // The count covers every item, not just the 3 of the limit: 8 items give "8" and showAll(8),
    // and all 8 are passed on.
    return Watch{Strings::Today::toWatch(),
                 std::to_string(count),
                 3,
                 Strings::Lists::showAll(count),
                 Strings::Lists::showLess(),
                 Strings::ToWatch::new_(),
                 Strings::ToWatch::opensItsPage(),
                 items};
}

View present(const Reads& reads, const OverviewChoices& choices) {
    const TodayModel& today = reads.today;
    const OverviewModel& overview = reads.overview;
    const TrackedApp& app = overview.app;
    const StoreFigures storeFigures = storeFiguresOf(
        overview.downloads.has_value(), reads.accountSaved,
        overview.trafficStatus ? std::optional<HistoryStatusKind>(overview.trafficStatus->kind())
                               : std::nullopt);
    // A country counts only for the app it was chosen on: a choice made on app 5 gives all
    // countries on app 7. Absent ids do not match each other.
    const std::optional<std::string> country =
        choices.appID && app.id && *choices.appID == *app.id ? choices.country : std::nullopt;

    View view;
    // Comes before the daily chart, which takes its country from the finished scale and not from
    // the choice.
    view.scale = scale(overview, country);
    // Trends read for another app are ignored, which leaves the daily and rating sections absent.
    const OverviewTrends* trends =
        reads.trends && isApp(app.id, reads.trends->appID) ? reads.trends : nullptr;

    Header& header = view.header;
    header.store = std::string(storedValue(app.store));
    header.storeID = app.storeID;
    header.name = app.displayName();
    header.subtitle =
        storeTitle(app.store) + ", " + Strings::Overview::keywordsIn(overview.keywords, overview.countries);
    header.figure = HeaderFigure::downloads(overview, storeFigures, reads.notOut);
    // A running measurement outranks the seal, and pill() is then not called at all.
    header.pill = reads.measuring ? Pill{Ph::hourglassMedium, Hue::graphite,
                                         Strings::Overview::measuringNow(), std::nullopt}
                                  : pill(today, reads.dailyTime, reads.clockTime, reads.stoppedOn);
    header.stores = reads.stores;
    if (reads.notOut)
        header.notOut = Line{Strings::Devices::overviewNotOut(), Hue::graphite, Ph::hourglass, false, true};
    if (today.seal.kind() != SealState::noRunToday)
        header.headline = today.headline;

    if (trends) {
        view.daily = daily(trends->days, overview, view.scale.country, choices.span);
        view.rating = rating(trends->rating, today.app.isMine);
    }
    if (reads.categoryCharts && isApp(app.id, reads.categoryCharts->appID))
        view.category = category(*reads.categoryCharts);
    // A keyword of the day's items opens the first row with exactly its text and country. The rows are
    // indexed once, at the first item that asks: a large account's day has hundreds of them.
    std::optional<std::unordered_map<std::string, int64_t>> firstRows;
    // Without a separator, "ab" with "cd" and "abc" with "d" would give the same key.
    const auto rowKey = [](const std::string& keyword, const std::string& code) {
        return keyword + '\x1f' + code;  // no country code holds the separator
    };
    view.watch = watch(AttentionItems::items(today, [&](const std::string& keyword, const std::string& code) {
        if (!firstRows) {
            firstRows.emplace();
            // try_emplace keeps the entry already there: if rows 12 and 40 share keyword and
            // country, 12 stays.
            for (const KeywordRow& row : overview.rows)
                firstRows->try_emplace(rowKey(row.keyword, row.country), row.phraseID);
        }
        const auto found = firstRows->find(rowKey(keyword, code));
        return found == firstRows->end() ? std::optional<int64_t>() : std::optional<int64_t>(found->second);
    }));
    view.steps = steps(reads.steps, reads.stepsReported);
    view.ups =
        moves(Strings::Overview::goingUp(), overview.ups, Strings::Overview::nothingUp(), today, overview);
    view.downs = moves(Strings::Overview::goingDown(), overview.downs, Strings::Overview::nothingDown(),
                       today, overview);
    view.rivals = rivals(today, app.store, reads.followState);
    view.countries = countries(today);
    // The checklist's connection and the header's figure tell the same state of the store's figures.
    view.setup = setup(overview, today, storeFigures);
    view.seeAll = Strings::Overview::seeAllKeywords(overview.keywords);
    view.appID = app.id;
    return view;
}

void to_json(JSON& json, const Motion& motion) {
    json = JSON::object();
    // written() expects the sweep as the first key with a comma after it, so another key has to
    // follow.
    json["sweep"] = motion.sweep;
    json["atOnce"] = motion.atOnce;
}

void to_json(JSON& json, const Pill& pill) {
    json = JSON::object();
    json["glyph"] = rawValue(pill.glyph);
    json["hue"] = pill.hue;
    json["text"] = pill.text;
    putOptional(json, "help", pill.help);
}

void to_json(JSON& json, const Header& header) {
    json = JSON::object();
    json["store"] = header.store;
    json["storeID"] = header.storeID;
    json["name"] = header.name;
    json["subtitle"] = header.subtitle;
    putOptional(json, "figure", header.figure);
    json["pill"] = header.pill;
    json["stores"] = header.stores;
    putOptional(json, "notOut", header.notOut);
    putOptional(json, "headline", header.headline);
}

void to_json(JSON& json, const Watch& watch) {
    json = JSON::object();
    json["title"] = watch.title;
    json["count"] = watch.count;
    json["limit"] = watch.limit;
    json["showAll"] = watch.showAll;
    json["showLess"] = watch.showLess;
    // The member has an underscore because new is a C++ keyword; the key does not need it.
    json["new"] = watch.new_;
    json["opensItsPage"] = watch.opensItsPage;
    json["items"] = watch.items;
}

namespace {

// The rank scale, most of the page's text, goes as it is written; the small sections as their trees.
template <typename Out>
void put(Out& out, const View& view) {
    // The 20 counts every field below, the optional ones included.
    out.beginObject(20);
    // The app's id and the motion stay first and in this order, or written() no longer recognises
    // the text.
    out.optional("appID", view.appID);
    putTree(out, "motion", view.motion);
    putTree(out, "header", view.header);
    out.field("scale", view.scale);
    putOptionalTree(out, "daily", view.daily);
    putOptionalTree(out, "rating", view.rating);
    putOptionalTree(out, "category", view.category);
    putOptionalTree(out, "watch", view.watch);
    putTree(out, "steps", view.steps);
    putTree(out, "ups", view.ups);
    putTree(out, "downs", view.downs);
    putTree(out, "rivals", view.rivals);
    putOptionalTree(out, "countries", view.countries);
    putOptionalTree(out, "setup", view.setup);
    out.field("seeAll", view.seeAll)
        .field("arrowRight", rawValue(view.arrowRight))
        .field("caretRight", rawValue(view.caretRight))
        .field("caretDown", rawValue(view.caretDown))
        .field("caretUp", rawValue(view.caretUp))
        .field("question", rawValue(view.question));
    out.endObject();
}

}  // namespace

void to_json(JSON& json, const View& view) {
    JSONTree tree(json);
    put(tree, view);
}

void write(JSONStream& out, const View& view) {
    put(out, view);
}

namespace {

// How a compact text of write() begins: the app, then the motion, the sweep first.
constexpr std::string_view appKey = "{\"appID\":";
// Both pieces end with the comma, so one can replace the other and the rest of the motion still
// follows.
constexpr std::string_view unswept = ",\"motion\":{\"sweep\":false,";
constexpr std::string_view swept = ",\"motion\":{\"sweep\":true,";

// Where the motion begins in such a text, after the app's id.
std::optional<std::pair<int64_t, size_t>> written(std::string_view text) {
    if (!text.starts_with(appKey))
        return std::nullopt;
    // The key is 9 characters long, so in a text with app 42 the digits take positions 9 and 10,
    // and the motion begins at 11.
    const char* begin = text.data() + appKey.size();
    int64_t appID = 0;
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), appID);
    // Something other than a number, or one too large for int64_t, gives nothing.
    if (error != std::errc())
        return std::nullopt;
    const size_t motion = static_cast<size_t>(end - text.data());
    // A text already swept fails this test too, so appOfText() gives nothing for it.
    if (!text.substr(motion).starts_with(unswept))
        return std::nullopt;
    return std::pair{appID, motion};
}

}  // namespace

// A value here means that sweptIn() accepts the same text.
std::optional<int64_t> appOfText(std::string_view text) {
    const auto found = written(text);
    return found ? std::optional<int64_t>(found->first) : std::nullopt;
}

std::string sweptIn(std::string_view text) {
    // value() throws std::bad_optional_access for a text that appOfText() gives nothing for, so
    // ask that first.
    const size_t motion = written(text).value().second;
    std::string out;
    // The result is one character shorter, "true" for "false", so this room is enough.
    out.reserve(text.size());
    out.append(text.substr(0, motion));
    out.append(swept);
    out.append(text.substr(motion + unswept.size()));
    return out;
}

}  // namespace quorvel::OverviewPresenter

namespace quorvel {

// nlohmann/json looks for to_json in the namespace of the type, so these two stand outside
// OverviewPresenter.
void to_json(JSON& json, const AttentionItem::Run& run) {
    json = JSON::object();
    json["text"] = run.text;
    json["strong"] = run.strong;
}

void to_json(JSON& json, const AttentionItem& item) {
    json = JSON::object();
    json["id"] = item.id;
    json["glyph"] = rawValue(item.glyph);
    json["hue"] = item.hue;
    json["title"] = item.title;
    json["detail"] = item.detail;
    putOptional(json, "phraseID", item.phraseID);
    putOptional(json, "nameWatch", item.nameWatch);
    json["isNew"] = item.isNew;
    json["runs"] = item.runs;
}

}  // namespace quorvel
