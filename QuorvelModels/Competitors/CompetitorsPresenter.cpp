/*
 * Builds the competitors page, its parts and the history sheet from the model's current reading,
 * filling plain structs with ready-made texts. present first checks that the page and the app on
 * screen match the reading, then ranks the found apps once and hands that ranking to both the
 * buttons and the rows. The listing changes go through changes, which turns each one into a row
 * with change; history uses the same function for the sheet, so both show a change alike. Absent
 * optionals carry meaning throughout: they tell the page which button, message or link not to
 * draw.
 */
#include "QuorvelModels/Competitors/CompetitorsPresenter.h"

#include <algorithm>
#include <map>
#include <set>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Strings/Competitors.h"
#include "QuorvelCore/Strings/Lists.h"
#include "QuorvelCore/Strings/Nav.h"
#include "QuorvelCore/Strings/Ratings.h"
#include "QuorvelCore/Strings/RivalChanges.h"
#include "QuorvelCore/Strings/Steps.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Strings/TheirKeywords.h"
#include "QuorvelCore/Strings/Today.h"
#include "QuorvelCore/Strings/Work.h"
#include "QuorvelModels/AppModel/AppModel+Lookups.h"
#include "QuorvelModels/AppModel/AppModel+Overview.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/AppModel/AppModel+PageReads.h"
#include "QuorvelModels/AppModel/AppModel+Runtime.h"
#include "QuorvelModels/AppModel/AppModel+ScreenModels.h"
#include "QuorvelModels/AppModel/AppModel+ShownProduct.h"
#include "QuorvelModels/AppModel/FollowRun.h"
#include "QuorvelModels/AppModel/PageReads.h"
#include "QuorvelModels/AppModel/Product.h"
#include "QuorvelModels/Competitors/CompetitorFollows.h"
#include "QuorvelModels/Reviews/ReviewsModel.h"
#include "QuorvelModels/Shared/FollowState.h"

namespace quorvel::CompetitorsPresenter {

namespace {

// Country codes listed on one change before the rest is summed up as "+n".
constexpr size_t shownCountries = 5;
// Rows the page starts with; the view still carries all of them.
constexpr int64_t foundShown = 10;
constexpr int64_t changesShown = 6;
// Converted once to size_t so that it can be compared with the size of a vector.
constexpr size_t topLimit = static_cast<size_t>(MeasuredCompetitors::topCount);

// Fills the rating fields of one row. A trend with at least one reading wins; otherwise the rating
// in the app's own face is used, and without that either the four fields stay absent.
void rate(Found& row, const FoundApp& app, const std::map<std::string, RatingTrend>& ratings) {
    const auto trend = ratings.find(app.storeID);
    // The check for empty readings guards the call of latest() below, which needs a reading to
    // return.
    if (trend != ratings.end() && !trend->second.readings.empty()) {
        const RatingTrend& t = trend->second;
        const RatingReading& latest = t.latest();
        // An exact reading gets two decimals and any other one, so the text does not promise more
        // precision than the reading has.
        const std::string value = Strings::decimal(latest.rating, latest.exact ? 2 : 1);
        row.rating = "\u2605 " + value;
        // Without a month comparison both the change text and its colour stay absent; they are set
        // together or not at all.
        if (t.month) {
            if (t.month->isSame()) {
                row.ratingChange = Strings::Ratings::sameAsFourWeeksAgo();
                row.ratingHue = Hue::graphite;
            } else {
                row.ratingChange = Strings::Ratings::month(*t.month);
                row.ratingHue = t.month->rating > 0 ? Hue::gain : Hue::loss;
            }
        }
        // With a review count the help names country, rating and count; without one it falls back
        // to the country name alone.
        row.ratingHelp = latest.count ? Strings::Ratings::inCountry(t.country, value,
                                                                    Strings::Ratings::count(*latest.count))
                                      : Strings::countryName(t.country);
        // Leaves here so that the fallback below cannot overwrite the text taken from the trend.
        return;
    }
    // This source has no history, so ratingChange and ratingHue are left unset. When it lacks a
    // review text, the stars serve as the help too.
    if (const std::optional<Strings::RatingParts> parts = Strings::ratingParts(app.face)) {
        row.rating = parts->stars;
        row.ratingHelp = parts->reviews.value_or(parts->stars);
    }
}

// Two absent ids count as equal, so a reading whose app has no id matches when nothing with an id
// is on screen. An absent id never equals a present one.
bool sameApp(const std::optional<int64_t>& a, const std::optional<int64_t>& b) {
    return a == b;
}

// The close competitors among the ranked ones, as CompetitorFinder::close tells them: in the top 10 of
// two of the app's keywords, or of one when it has fewer than two. Ranking the found apps is the
// costly part of the view, so it is done once and both buttons are worked out from that.
std::vector<const FoundCount*> closeOf(const std::vector<FoundCount>& ranked, size_t keywords) {
    // With five keywords an app found on just one is dropped; when the app has a single keyword,
    // one is enough.
    const int64_t needed = keywords >= 2 ? 2 : 1;
    // Holds pointers into ranked, in the same order. The caller must keep that vector alive and
    // unchanged while it uses the result.
    std::vector<const FoundCount*> close;
    for (const FoundCount& found : ranked)
        if (found.keywords >= needed)
            close.push_back(&found);
    return close;
}

// Works out the follow block from a finished ranking. It yields either the progress of a run, or
// one entry for the top competitors, if there are close ones, and one for all of them.
Actions actionsFrom(const std::vector<FoundCount>& ranked, size_t keywords,
                    const std::optional<FollowRun>& run,
                    const std::function<bool(const FoundCount&)>& isFollowed) {
    Actions made;
    if (run) {
        // done counts finished steps, so the one being worked on is done + 1: with 2 of 5 done it
        // shows 3 of 5. After the last step 6 would exceed the total, and min keeps it at 5.
        made.working = Strings::Work::adding(std::min(run->done + 1, run->total), run->total);
        made.stop = Strings::Work::stop();
        // The buttons are left out during a run, and ranked is not looked at; actions relies on
        // this when it passes an empty list.
        return made;
    }
    const std::vector<const FoundCount*> close = closeOf(ranked, keywords);
    // Never more than close holds, which keeps both the iterator range and the index loop below in
    // bounds.
    const size_t best = std::min<size_t>(close.size(), topLimit);
    const auto followed = [&](const FoundCount* found) { return isFollowed(*found); };
    if (best > 0) {
        // The entry turns into a finished message only when every one of the first best apps is
        // followed; a single one missing keeps the button.
        if (std::all_of(close.begin(), close.begin() + static_cast<long>(best), followed)) {
            made.topDone = Strings::Competitors::topFollowed(static_cast<int64_t>(best));
        } else {
            std::vector<std::string> names;
            for (size_t i = 0; i < best; ++i)
                names.push_back(close[i]->app.name);
            // Title and help cover the whole top group, including those already followed.
            made.top = Actions::Button{Strings::Competitors::followTop(static_cast<int64_t>(best)),
                                       Strings::Competitors::followTopHelp(names)};
        }
    }
    // Counts over all close competitors, not just the top ones. With 7 close and 3 of them
    // followed, left is 4 and the button speaks of 4.
    const int64_t left =
        std::count_if(close.begin(), close.end(), [&](const FoundCount* found) { return !followed(found); });
    if (left > 0)
        made.all =
            Actions::Button{Strings::Competitors::followAll(left), Strings::Competitors::followAllHelp(left)};
    else
        made.allDone = Strings::Competitors::allFollowed();
    return made;
}

}  // namespace

// Nothing is returned when another page is shown, when no reading is loaded, or when the reading
// belongs to another app. The rest can therefore use reading without further checks.
std::optional<View> present(const AppModel& model) {
    if (ShownPage::get(model) != Page::competitors())
        return std::nullopt;
    const std::optional<MeasuredCompetitors>& reading = pageReadsOf(model).competitorsRead.get();
    if (!reading)
        return std::nullopt;
    // Stays empty when there is no product or when it has no app on the shown store; sameApp then
    // compares that empty value with the reading's id.
    std::optional<int64_t> onScreen;
    if (const std::optional<Product> product = currentProductOf(model))
        if (const std::optional<TrackedApp>& app = product->app(ShownPage::store(model)))
            onScreen = app->id;
    // Keeps the figures of a previously shown app from appearing under the one now on screen.
    if (!sameApp(onScreen, reading->app.id))
        return std::nullopt;

    const Store store = reading->app.store;
    const FollowState follows = followStateOf(model, store);
    const std::map<std::string, RatingTrend> ratings = reviewsOf(model).ratingsOn(store, allAppsOf(model));
    const std::optional<Runtime>& runtime = runtimeOf(model);
    // The day follows the runtime's calendar if there is a runtime, else the current one.
    const Day today = Day::of(now(), runtime ? runtime->calendar : Calendar::current());
    // Counted, not listed: the view shows how many keywords each app stood on, not which.
    const std::vector<FoundCount> ranked = reading->finder.rankedCounts(store);
    // Either set is enough: the apps followed according to the reading, or those in the follow
    // state's added set. The followAll request filters by the same two sets, so the buttons and
    // the run agree on who is left.
    const std::function<bool(const FoundCount&)> isFollowed = [&](const FoundCount& found) {
        return reading->followed.contains(found.app.storeID) || follows.added.contains(found.app.storeID);
    };

    View view;
    // The order picks the most basic cause first: no keywords, then no measured day, then nobody
    // found. Each branch sets the message together with its icon, and only the last leaves empty
    // unset.
    if (reading->keywords() == 0) {
        view.empty = Strings::Competitors::noKeyword();
        view.emptyGlyph = Ph::listMagnifyingGlass;
    } else if (reading->days.empty()) {
        view.empty = Strings::Competitors::nothingMeasured();
        view.emptyGlyph = Ph::hourglassMedium;
    } else if (ranked.empty()) {
        view.empty = Strings::Competitors::alone();
        view.emptyGlyph = Ph::trophy;
    } else {
        view.listTitle = Strings::Competitors::appsFound(static_cast<int64_t>(ranked.size()));
    }
    // Takes the last entry of days; today stands in when there is none, because rbegin of an empty
    // container must not be read.
    const Day measured = reading->days.empty() ? today : *reading->days.rbegin();
    view.eyebrow = std::string(displayName(store)) + " \u00B7 " + reading->app.displayName() + " \u00B7 " +
                   Strings::Competitors::measuredOn(Strings::shortDay(measured));
    view.title = Strings::Nav::competitors();
    view.lead = Strings::Competitors::pageLead();
    if (!ranked.empty())
        view.actions = actionsFrom(ranked, reading->finder.keywords().size(),
                                   CompetitorFollows::followRun(model), isFollowed);
    if (reading->changes)
        view.changes = changes(*reading->changes);
    const int64_t count = static_cast<int64_t>(ranked.size());
    // With 23 found apps the texts get 23 for the whole list and 13 for the remainder. With
    // exactly 10 both stay absent, as nothing is hidden.
    if (count > foundShown) {
        view.showAll = Strings::Lists::showAll(count);
        view.showMore = Strings::Steps::showMore(count - foundShown);
    }
    view.showLess = Strings::Lists::showLess();
    view.shown = foundShown;
    // empty is unset only in the branch that found apps, so a page shows either a message or rows.
    if (!view.empty) {
        // The same for every row, so it is asked once before the loop.
        const int64_t searched = reading->finder.searchedKeywords(store);
        for (const FoundCount& found : ranked) {
            Found row;
            row.storeID = found.app.storeID;
            row.store = std::string(storedValue(store));
            row.name = found.app.name;
            rate(row, found.app, ratings);
            row.why = Strings::Competitors::why(found.keywords, found.ahead, searched, reading->keywords());
            row.best = Strings::Competitors::best(found.best);
            row.following = isFollowed(found);
            row.adding = follows.adding.contains(found.app.storeID);
            // One value for all rows, taken from the follow state as a whole, whereas adding is
            // looked up for each app.
            row.waiting = follows.running;
            row.followHelp = Strings::Today::followHelp(found.app.name);
            row.theirKeywordsHelp = Strings::TheirKeywords::openHelp(found.app.name);
            view.found.push_back(std::move(row));
        }
    }
    view.notInTheList = Strings::Competitors::notInTheList();
    view.addByLink = Strings::Competitors::addByLink();
    view.follow = Strings::Today::follow();
    view.following = Strings::Today::following();
    view.adding = Strings::Work::adding();
    view.followingHelp = Strings::Today::followingHelp();
    view.theirKeywords = Strings::TheirKeywords::open();
    return view;
}

// The follow block alone, without building the page. During a run it skips the ranking, since only
// the run's progress is shown then.
Actions actions(const MeasuredCompetitors& reading, const std::optional<FollowRun>& run,
                const std::function<bool(const FoundCount&)>& isFollowed) {
    return actionsFrom(run ? std::vector<FoundCount>{} : reading.finder.rankedCounts(reading.app.store),
                       reading.finder.keywords().size(), run, isFollowed);
}

// Turns the followed competitors' listing changes into the block on the page: one row for each
// recent change and one history entry for each followed app, even an app without recent changes.
Changes changes(const RivalChanges& rc) {
    Changes made;
    made.title = Strings::RivalChanges::title();
    const int64_t followed = static_cast<int64_t>(rc.followed.size());
    if (followed > 0)
        made.detail = Strings::RivalChanges::span(followed);
    const std::vector<RivalChange> recent = rc.recent();
    for (const RivalChange& one : recent)
        made.rows.push_back(change(one));
    // Offered only when rows go past the first six: with 6 changes it is absent, with 7 it names
    // 7. The rows themselves are all sent.
    if (static_cast<int64_t>(recent.size()) > changesShown)
        made.showAll = Strings::Lists::showAll(static_cast<int64_t>(recent.size()));
    made.showLess = Strings::Lists::showLess();
    made.shown = changesShown;
    made.byApp = Strings::RivalChanges::byApp();
    for (const TrackedApp& app : rc.followed) {
        made.histories.push_back({app.storeID, std::string(storedValue(app.store)), app.displayName(),
                                  Strings::RivalChanges::count(rc.recentCount(app)),
                                  Strings::RivalChanges::openHelp(app.displayName())});
    }
    if (followed > changesShown)
        made.historiesShowAll = Strings::Lists::showAll(followed);
    made.appsShown = changesShown;
    // Tells nobody followed apart from followed but quiet. Asking in the other order would report
    // quiet to a user who follows no one, as recent can be empty then too.
    if (rc.followed.empty()) {
        made.empty = Strings::RivalChanges::noneFollowed();
        made.emptyGlyph = Ph::binoculars;
    } else if (recent.empty()) {
        made.empty = Strings::RivalChanges::quiet(followed);
        made.emptyGlyph = Ph::checkCircle;
    }
    return made;
}

Change change(const RivalChange& c) {
    Change made;
    made.id = c.id();
    made.storeID = c.app.storeID;
    made.store = std::string(storedValue(c.app.store));
    made.name = c.app.displayName();
    made.field = Strings::RivalChanges::label(c.field, c.app.store);
    // Codes and names are added in pairs, so the same index in both lists means the same country.
    for (size_t i = 0; i < c.countries.size() && i < shownCountries; ++i) {
        made.countries.push_back(uppercased(c.countries[i]));
        made.countryNames.push_back(Strings::countryName(c.countries[i]));
    }
    // With 8 countries five are listed and more reads "+3"; the help is given the whole list, not
    // just the other three. With 5 or fewer both stay absent.
    if (c.countries.size() > shownCountries) {
        made.more = "+" + std::to_string(c.countries.size() - shownCountries);
        made.moreHelp = Strings::RivalChanges::places(c.countries);
    }
    made.day = Strings::shortDay(c.day);
    // Old and new text are given only for changes shown as words; any other kind gets one text
    // based on the field alone.
    if (c.shown() == RivalChange::Shown::words) {
        made.before = Strings::RivalChanges::text(c.before, c.field);
        made.after = Strings::RivalChanges::text(c.after, c.field);
    } else {
        made.without = Strings::RivalChanges::without(c.field);
    }
    made.help = Strings::RivalChanges::openHelp(made.name);
    return made;
}

// Looks the app up among the followed competitors of the loaded reading and returns nothing if the
// reading, its changes or the app is absent.
std::optional<HistorySheet> history(const AppModel& model, const std::string& storeID) {
    const std::optional<MeasuredCompetitors> reading = ShownReads::competitors(model);
    if (!reading || !reading->changes)
        return std::nullopt;
    // rc and app refer into the local reading, so they are valid only within this call; the sheet
    // holds its own strings.
    const RivalChanges& rc = *reading->changes;
    const auto app = std::find_if(rc.followed.begin(), rc.followed.end(),
                                  [&](const TrackedApp& one) { return one.storeID == storeID; });
    if (app == rc.followed.end())
        return std::nullopt;
    const std::vector<RivalChange> timeline = rc.timeline(*app);
    // Stays empty for an app without an id or without an entry under it. The texts below then say
    // it has not been read yet, which differs from read with no changes.
    std::optional<ListingReading> read;
    if (app->id)
        if (const auto entry = rc.reading.find(*app->id); entry != rc.reading.end())
            read = entry->second;

    HistorySheet sheet;
    sheet.storeID = app->storeID;
    sheet.store = std::string(storedValue(app->store));
    sheet.name = app->displayName();
    sheet.eyebrow = Strings::RivalChanges::historyEyebrow(app->store);
    sheet.done = Strings::RivalChanges::done();
    sheet.reading = read ? Strings::RivalChanges::reading(read->since, read->countries)
                         : Strings::RivalChanges::notReadYet();
    if (timeline.empty())
        sheet.empty =
            read ? Strings::RivalChanges::nothingSince(read->since) : Strings::RivalChanges::nothingYet();
    // Collects each day once, latest first through std::greater, whatever order the timeline has.
    std::set<Day, std::greater<>> days;
    for (const RivalChange& one : timeline)
        days.insert(one.day);
    for (const Day& day : days) {
        HistorySheet::Day entry{Strings::longDay(day), {}};
        // Goes through the whole timeline again for each day, so changes within a day keep their
        // timeline order. Changes on days 3, 5 and 3 give day 5 with one entry, then day 3 with
        // two.
        for (const RivalChange& one : timeline)
            if (one.day == day)
                entry.changes.push_back(change(one));
        sheet.days.push_back(std::move(entry));
    }
    return sheet;
}

}  // namespace quorvel::CompetitorsPresenter
