/*
 * Builds the alert e-mails that the stored data calls for, without sending or recording anything.
 * The functions do not depend on one another: each reads the database, or steps already computed,
 * and returns items made of keys, a day and a finished e-mail. The keys name the alert rows, the
 * day or the week an item stands for, so the same facts give the same keys on a later run. A
 * source that lacks something the e-mail needs, such as an id, a name or a matching app, is passed
 * over without an error.
 */
#include "QuorvelCore/Alerts/AlertEmailComposition.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "QuorvelCore/Competitors/Movers.h"
#include "QuorvelCore/Competitors/RivalChanges.h"
#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Database/NameWatchStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/DeveloperAccounts/AppleAdsPopularity.h"
#include "QuorvelCore/Measurement/NameWatch.h"
#include "QuorvelCore/NextSteps/NextSteps.h"
#include "QuorvelCore/ReadModels/NextStepDismissals.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Web/SideSources.h"

namespace quorvel::AlertEmailComposition {

namespace {

// Alert 42 becomes "alert:42"; the prefix keeps row ids apart from the "summary:" and "better:"
// keys used further down.
std::string alertKey(int64_t id) {
    return "alert:" + std::to_string(id);
}

// The store whose searches, listing pages or product pages the failing host serves.
std::optional<Store> storeOf(const std::string& subject) {
    const HostAlerts::Source source = HostAlerts::source(subject);
    switch (source.kind) {
        case HostAlerts::Source::Kind::storeSearch:
            return source.store;
        // The subject's part before the first slash is the host; a subject without a slash is
        // compared whole.
        case HostAlerts::Source::Kind::listingReads:
            // Google Play's listings are read from its web host; the App Store's from two others.
            return std::string_view(subject).substr(0, subject.find('/')) == StoreHosts::googlePlayWeb
                       ? Store::googlePlay
                       : Store::appStore;
        case HostAlerts::Source::Kind::webSearch:
            return Store::appStore;
        // Hosts of other sources belong to no store, and storeProblems then leaves their alerts
        // out.
        default:
            return std::nullopt;
    }
}

// The name is watched in both stores, the second line under the name that each store has. A change
// to any other field leads to no e-mail about a rival.
bool watched(Store store, ListingField field) {
    if (field == ListingField::name)
        return true;
    return store == Store::googlePlay ? field == ListingField::shortDescription
                                      : field == ListingField::subtitle;
}

}  // namespace

// Several hosts can fail for one store, and the user should get one e-mail for it. Alerts 4 and 9,
// both blocked hosts of Google Play, give one item with the keys "alert:4" and "alert:9".
std::vector<AlertMailerItem> storeProblems(const QuorvelDatabase& db, const Day& today) {
    std::vector<AlertMailerItem> items;
    for (const Alert& alert : AlertStore::alerts(db, today)) {
        if (!alert.id || (alert.kind != AlertKind::hostBlocked && alert.kind != AlertKind::formatChanged))
            continue;
        const std::optional<Store> store = storeOf(alert.subject);
        if (!store)
            continue;
        const AlertEmail::Problem problem = alert.kind == AlertKind::hostBlocked
                                                ? AlertEmail::Problem::blocked
                                                : AlertEmail::Problem::notAnswering;
        const AlertEmail wanted{AlertEmail::StoreProblem{*store, problem}};
        // The comparison covers store and problem together, so a blocked store and one that is not
        // answering stay two items.
        const auto same = std::find_if(items.begin(), items.end(),
                                       [&](const AlertMailerItem& item) { return item.alert == wanted; });
        if (same != items.end())
            same->keys.push_back(alertKey(*alert.id));
        else
            items.push_back(AlertMailerItem{{alertKey(*alert.id)}, today, wanted});
    }
    return items;
}

// Collects the moves of the user's own apps, puts the most telling first and leaves it to
// AlertEmail::summary whether they make an e-mail. There is one key per day, whatever the moves
// are.
std::optional<AlertMailerItem> summary(const QuorvelDatabase& db, const Day& day) {
    struct Paired {
        Move move;
        std::string app;
    };
    std::vector<Paired> pairs;
    for (const TrackedApp& app : db.apps()) {
        if (!app.isMine || !app.id)
            continue;
        // Movers reads the history from window + 8 days back: the 9 days of the summary's reading.
        for (Move& move : Movers::top(db, app, day, 1))
            pairs.push_back(Paired{std::move(move), app.displayName()});
    }
    // The longest move leads, in either direction: 30 to 12 is 18 places and comes before 5 to 9
    // with 4. At equal length the better final rank wins, so 12 to 8 precedes 8 to 12. App name
    // and phrase settle what is left, which keeps the order from depending on how the database
    // lists the apps.
    std::stable_sort(pairs.begin(), pairs.end(), [](const Paired& a, const Paired& b) {
        const int64_t sizeA = std::abs(a.move.from - a.move.to);
        const int64_t sizeB = std::abs(b.move.from - b.move.to);
        if (sizeA != sizeB)
            return sizeA > sizeB;
        if (a.move.to != b.move.to)
            return a.move.to < b.move.to;
        if (a.app != b.app)
            return a.app < b.app;
        return a.move.phrase < b.move.phrase;
    });
    std::vector<AlertEmail::Move> lines;
    for (const Paired& pair : pairs)
        lines.push_back(
            AlertEmail::Move{pair.app, pair.move.phrase, pair.move.country, pair.move.from, pair.move.to});
    std::optional<AlertEmail> email = AlertEmail::summary(lines);
    if (!email)
        return std::nullopt;
    return AlertMailerItem{{"summary:" + day.string()}, day, std::move(*email)};
}

// Rebuilds the facts behind each alert from the stored search results, since the alert's subject
// only tells which two apps are meant. Alerts of the day before are included, and each item keeps
// its alert's own day.
std::vector<AlertMailerItem> nameIntruders(const QuorvelDatabase& db, const Day& day) {
    std::vector<Alert> kept;
    for (Alert& alert : AlertStore::alerts(db, day.adding(-1), day)) {
        if (alert.id && alert.kind == AlertKind::anotherAppOnName)
            kept.push_back(std::move(alert));
    }
    if (kept.empty())
        return {};
    std::vector<TrackedApp> own;
    std::set<std::string> yours;
    for (TrackedApp& app : db.apps()) {
        if (!app.isMine)
            continue;
        // The id has to be copied before the next line moves the app away.
        yours.insert(app.storeID);
        own.push_back(std::move(app));
    }
    std::vector<AlertMailerItem> items;
    for (const Alert& alert : kept) {
        // The subject is the prefix of the user's app followed by the store id of the other app;
        // the prefix finds the first, and what remains after it is the second.
        const auto app = std::find_if(own.begin(), own.end(), [&](const TrackedApp& candidate) {
            return alert.subject.starts_with(NameWatch::subjectPrefix(candidate));
        });
        if (app == own.end() || !app->id)
            continue;
        const std::string other = alert.subject.substr(NameWatch::subjectPrefix(*app).size());
        std::set<std::string> mine = yours;
        mine.insert(app->storeID);
        // The window ends on the alert's day, not on the day asked for, so an alert from yesterday
        // is judged by what was known then. The user's own apps are handed over so that one of
        // them is not reported as an intruder on another.
        const std::vector<NameWatch::Intruder> found = NameWatch::intruders(
            NameWatchStore::nameResults(db, *app->id, alert.day.adding(-7), alert.day), alert.day, mine);
        const auto intruder = std::find_if(
            found.begin(), found.end(), [&](const NameWatch::Intruder& one) { return one.storeID == other; });
        if (intruder == found.end() || intruder->places.empty())
            continue;
        // Only one place fits in the e-mail: the lowest rank, and at equal rank the market that
        // sorts first. Of ranks 4, 2 and 2, one of the two at 2 is taken. The pointer leads into
        // found, which must stay unchanged until the item is built.
        const NameWatch::Place* best = &intruder->places.front();
        for (const NameWatch::Place& place : intruder->places) {
            if (place.rank < best->rank || (place.rank == best->rank && place.market < best->market))
                best = &place;
        }
        // The results may lack the intruder's name; it is then looked up in the database, and
        // without any name the alert gives no item.
        std::optional<std::string> name = intruder->name;
        if (!name)
            name = NameWatch::seenName(*intruder, app->store, db);
        if (!name)
            continue;
        items.push_back(AlertMailerItem{{alertKey(*alert.id)},
                                        alert.day,
                                        AlertEmail{AlertEmail::NameIntruder{*name, best->term, best->country,
                                                                            best->rank, best->yourRank}}});
    }
    return items;
}

// Works like nameIntruders over the same two days, but takes its facts from the recorded listing
// changes of the rival. An alert whose changes all lie in unwatched fields gives no item.
std::vector<AlertMailerItem> rivalChanges(const QuorvelDatabase& db, const Day& day) {
    std::vector<Alert> kept;
    for (Alert& alert : AlertStore::alerts(db, day.adding(-1), day)) {
        if (alert.id && alert.kind == AlertKind::competitorChanged)
            kept.push_back(std::move(alert));
    }
    if (kept.empty())
        return {};
    const std::vector<TrackedApp> apps = db.apps();
    std::vector<AlertMailerItem> items;
    for (const Alert& alert : kept) {
        // The subject must equal the store's stored value, a colon and the store id. The store is
        // part of it because an id alone does not say which store it belongs to.
        const auto competitor = std::find_if(apps.begin(), apps.end(), [&](const TrackedApp& app) {
            return !app.isMine && std::string(storedValue(app.store)) + ":" + app.storeID == alert.subject;
        });
        if (competitor == apps.end() || !competitor->id)
            continue;
        std::vector<ChangeEvent> changes;
        for (ChangeEvent& change : ListingStore::changes(db, *competitor->id, std::nullopt)) {
            // Limited to the alert's own day, so an earlier or later change of the same rival is
            // not reported under this alert.
            if (change.day == alert.day && watched(competitor->store, change.field))
                changes.push_back(std::move(change));
        }
        const std::vector<RivalChange> groups =
            RivalChanges::group(changes, {{*competitor->id, *competitor}});
        if (groups.empty())
            continue;
        // One alert gives one e-mail about one change: the first group, with the countries it was
        // seen in. Further groups are not mentioned.
        const RivalChange& first = groups.front();
        items.push_back(AlertMailerItem{
            {alertKey(*alert.id)},
            alert.day,
            AlertEmail{AlertEmail::RivalListingChanged{competitor->displayName(), first.field, first.before,
                                                       first.after, first.countries}}});
    }
    return items;
}

std::vector<AlertMailerItem> betterKeywords(const std::shared_ptr<const QuorvelDatabase>& db, const Day& day,
                                            const NextStepDismissals& dismissals) {
    // The report has to stay alive through the call below, which keeps pointers into its steps
    // while it works.
    const NextStepsReport report = NextSteps::compute(db, day);
    return betterKeywords(report.steps, db->apps(), day, dismissals);
}

// Gives at most one item for each of the user's apps, gathering the app's finds in the order of
// the steps. It reads no database, so the result depends on the arguments alone.
std::vector<AlertMailerItem> betterKeywords(const std::vector<NextStep>& steps,
                                            const std::vector<TrackedApp>& apps, const Day& day,
                                            const NextStepDismissals& dismissals) {
    // The week serves twice: as the test for which figures are fresh and as part of the key.
    const Day week = AppleAdsPopularity::lastCompleteWeek(day).start;
    std::vector<const NextStep*> kept;
    for (const NextStep& step : steps) {
        if (step.kind == NextStep::Kind::betterKeyword && !dismissals.isHidden(step.id, day))
            kept.push_back(&step);
    }
    std::vector<AlertMailerItem> items;
    for (const TrackedApp& app : apps) {
        if (!app.isMine || !app.id)
            continue;
        std::vector<AlertEmail::Find> finds;
        for (const NextStep* step : kept) {
            if (step->app.id != app.id || !step->word || !step->better)
                continue;
            // A figure of last week's search would tell the user what they were already told.
            for (const BetterKeywordReading::Market& market : step->better->markets) {
                // Both figures must be present, and the search must fall where the last complete
                // week is the same as for the day asked about.
                if (market.popularity && market.difficulty &&
                    AppleAdsPopularity::lastCompleteWeek(market.searchedOn).start == week) {
                    finds.push_back(AlertEmail::Find{*step->word, *market.popularity, *market.difficulty,
                                                     market.country});
                    // The first market that passes stands for the whole step, so a word appears
                    // once however many countries it does well in.
                    break;
                }
            }
        }
        if (finds.empty())
            continue;
        // Cuts from the end, so the finds of the earliest steps are the ones that stay.
        if (finds.size() > static_cast<size_t>(AlertEmail::keywordsAtMost))
            finds.resize(AlertEmail::keywordsAtMost);
        // For app 7 the key is "better:", the first day of the week, then "|7". It stays the same
        // for every day that shares that week, even if the finds differ.
        items.push_back(
            AlertMailerItem{{"better:" + week.string() + "|" + std::to_string(*app.id)},
                            day,
                            AlertEmail{AlertEmail::BetterKeywords{app.displayName(), std::move(finds)}}});
    }
    return items;
}

}  // namespace quorvel::AlertEmailComposition
