/*
 * Turns the name watch page held by the model into a view and writes that view as JSON. present
 * decides whether there is a view at all and whether it already has content; content fills the
 * page's records from the loaded page and the follow state, and chart reshapes the days of one
 * country into parallel series. The to_json overloads then nest in the same way, from the view
 * down to single cards and ranges. Nothing is kept between calls, so each view reflects the model
 * at that moment.
 */
#include "QuorvelModels/NameWatch/NameWatchPresenter.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/NameWatchDetail.h"
#include "QuorvelCore/Strings/ToWatch.h"
#include "QuorvelCore/Strings/Today.h"
#include "QuorvelModels/AppModel/AppModel+NameWatch.h"
#include "QuorvelModels/AppModel/AppModel+Notices.h"
#include "QuorvelModels/AppModel/AppModel+Overview.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/AppModel/AppModel+ShownProduct.h"
#include "QuorvelModels/AppModel/NameWatchPage.h"

namespace quorvel {

namespace {

// Keeps a day that was searched without a place in the top apart from a day without a search: rank
// 3, not in top, not searched become 3, 0, none.
std::optional<int64_t> plotted(const NameWatchDetail::Standing& standing) {
    switch (standing.kind) {
        case NameWatchDetail::Standing::Kind::rank:
            return standing.rank;
        case NameWatchDetail::Standing::Kind::notInTop:
            return 0;
        case NameWatchDetail::Standing::Kind::notSearched:
            return std::nullopt;
    }
    // Reached only by a value outside the named kinds, which then counts as not searched.
    return std::nullopt;
}

}  // namespace

// There are four outcomes: no view when another page is shown, the full view when the loaded
// content matches, no view when it does not and a problem is reported, and otherwise a view with
// only the back text.
std::optional<NameWatchPresenter::View> NameWatchPresenter::present(const AppModel& model) {
    const std::optional<Page> shown = ShownPage::get(model);
    // watch points into shown, so shown has to stay alive for as long as watch is used.
    const auto* watch = shown ? std::get_if<Page::NameWatch>(&shown->value) : nullptr;
    if (!watch)
        return std::nullopt;
    const std::optional<NameWatchPage> loaded = nameWatchOf(model);
    // The loaded content may still belong to a page shown earlier, so both the app and the watched
    // store id must match; otherwise one app's content would appear under another's page.
    if (loaded && loaded->detail.app.id == watch->appID && loaded->detail.storeID == watch->storeID)
        return View{loaded->back, Ph::caretLeft,
                    content(*loaded, followStateOf(model, loaded->detail.app.store))};
    // Asked only after the match above, so content that is already loaded stays visible while the
    // model reports a problem.
    if (ShownNotices::problem(model))
        return std::nullopt;
    // Stays empty when there is no current product or it has no app in the shown store; the view
    // is still returned then.
    std::string back;
    if (const std::optional<Product> product = currentProductOf(model))
        if (const std::optional<TrackedApp>& app = product->app(ShownPage::store(model)))
            back = Strings::NameWatchDetail::back(app->displayName());
    return View{std::move(back), Ph::caretLeft, std::nullopt};
}

// Optional parts of the page stay unset when the page lacks them, so the view carries no empty
// link, action or chart panel.
NameWatchPresenter::Content NameWatchPresenter::content(const NameWatchPage& page,
                                                        const FollowState& followState) {
    const NameWatchDetail& detail = page.detail;
    Content made;
    made.appID = detail.app.id;
    made.store = std::string(storedValue(detail.app.store));
    made.storeID = detail.storeID;
    made.title = page.title;
    made.lead = page.lead;

    made.follow.title = page.follow;
    made.follow.help = Strings::Today::followHelp(page.theirName);
    made.follow.following = Strings::Today::following();
    made.follow.followingHelp = Strings::Today::followingHelp();
    // The loaded page can be older than the follow state, so either source is enough: a detail
    // saying false with its store id among the added ones gives true.
    made.follow.followed = detail.followed || followState.added.count(detail.storeID) > 0;
    made.follow.adding = followState.adding.count(detail.storeID) > 0;
    // Unlike the two flags above, this one is not tied to the store id, so it can be true while
    // adding is false.
    made.follow.waiting = followState.running;

    if (page.listing)
        made.listing = Link{*page.listing, Strings::NameWatchDetail::seeListing(),
                            Strings::NameWatchDetail::seeListingHelp(), Ph::arrowSquareOut};
    if (page.dismiss)
        made.dismiss = Action{*page.dismiss, Strings::NameWatchDetail::dismissHelp()};
    // The fields are filled by position; most are strings, so reordering them in the struct would
    // still compile but swap the texts.
    for (const NameWatchPage::Strip& strip : page.strips)
        made.strips.push_back(
            {strip.id, strip.countryName, strip.note, strip.term, strip.cards, strip.absent});
    if (!page.charts.empty()) {
        // Also filled by position; the last, empty braces are the chart list, which the loop below
        // fills.
        ChartPanel panel{Strings::NameWatchDetail::chartTitle(),
                         page.yourName,
                         page.theirName,
                         Strings::NameWatchDetail::notInTopFive(),
                         Strings::NameWatchDetail::notSearched(),
                         {}};
        for (const NameWatchPage::Chart& one : page.charts)
            panel.charts.push_back(chart(one));
        made.chart = std::move(panel);
    }
    if (page.told)
        made.told = Told{*page.told, Strings::NameWatchDetail::alertSettings(), Ph::bell};
    made.empty = page.empty;
    made.new_ = Strings::ToWatch::new_();
    return made;
}

// Splits each day into your standing and theirs, once as it is for finding the runs and once as a
// number for plotting.
NameWatchPresenter::Chart NameWatchPresenter::chart(const NameWatchPage::Chart& chart) {
    Chart made;
    std::vector<NameWatchDetail::Standing> yours;
    std::vector<NameWatchDetail::Standing> theirs;
    // Each day adds one entry to all four lists, even when it was not searched, so one index means
    // the same day in both series.
    for (const NameWatchDetail::Point& point : chart.days) {
        yours.push_back(point.yours);
        theirs.push_back(point.theirs);
        made.yours.push_back(plotted(point.yours));
        made.theirs.push_back(plotted(point.theirs));
    }
    // The runs are computed from the standings themselves, not from the plotted numbers.
    made.yourRuns = NameWatchPage::lines(yours);
    made.theirRuns = NameWatchPage::lines(theirs);
    for (const NameWatchPage::Lane& lane : chart.lanes)
        made.lanes.push_back({lane.name, lane.isYou, lane.out});
    made.id = chart.id;
    made.countryName = chart.countryName;
    made.start = chart.start;
    made.end = chart.end;
    made.firstSeen = chart.firstSeen;
    made.unsearched = chart.unsearched;
    made.summary = chart.summary;
    return made;
}

// The end is exclusive: first 2 and end 5 are written as [2, 5] and cover the day indexes 2, 3 and
// 4.
void to_json(JSON& json, const NameWatchPresenter::Pair& pair) {
    json = JSON::array({pair.first, pair.end});
}

void to_json(JSON& json, const NameWatchPresenter::Follow& follow) {
    json = JSON::object();
    json["title"] = follow.title;
    json["help"] = follow.help;
    json["following"] = follow.following;
    json["followingHelp"] = follow.followingHelp;
    json["followed"] = follow.followed;
    json["adding"] = follow.adding;
    json["waiting"] = follow.waiting;
    json["plus"] = rawValue(follow.plus);
    json["check"] = rawValue(follow.check);
}

void to_json(JSON& json, const NameWatchPresenter::Link& link) {
    json = JSON::object();
    json["url"] = link.url;
    json["title"] = link.title;
    json["help"] = link.help;
    json["glyph"] = rawValue(link.glyph);
}

void to_json(JSON& json, const NameWatchPresenter::Action& action) {
    json = JSON::object();
    json["title"] = action.title;
    json["help"] = action.help;
}

void to_json(JSON& json, const NameWatchPresenter::Told& told) {
    json = JSON::object();
    json["text"] = told.text;
    json["settings"] = told.settings;
    json["glyph"] = rawValue(told.glyph);
}

void to_json(JSON& json, const NameWatchPresenter::Card& card) {
    json = JSON::object();
    json["rank"] = card.rank;
    json["storeID"] = card.storeID;
    json["name"] = card.name;
    json["ratings"] = card.ratings;
    json["isYou"] = card.isYou;
    json["isNewcomer"] = card.isNewcomer;
    putOptional(json, "tag", card.tag);
    json["beyond"] = card.beyond;
}

void to_json(JSON& json, const NameWatchPresenter::Strip& strip) {
    json = JSON::object();
    json["id"] = strip.id;
    json["countryName"] = strip.countryName;
    json["note"] = strip.note;
    json["term"] = strip.term;
    json["cards"] = strip.cards;
    putOptional(json, "absent", strip.absent);
}

void to_json(JSON& json, const NameWatchPresenter::Lane& lane) {
    json = JSON::object();
    json["name"] = lane.name;
    json["isYou"] = lane.isYou;
    json["out"] = lane.out;
}

void to_json(JSON& json, const NameWatchPresenter::FirstSeen& firstSeen) {
    json = JSON::object();
    json["index"] = firstSeen.index;
    json["rank"] = firstSeen.rank;
    json["label"] = firstSeen.label;
}

// The two series hold optionals and go through withNulls, while the runs are plain ranges; the
// runs are day indexes, so no day may be dropped from a series.
void to_json(JSON& json, const NameWatchPresenter::Chart& chart) {
    json = JSON::object();
    json["id"] = chart.id;
    json["countryName"] = chart.countryName;
    json["start"] = chart.start;
    json["end"] = chart.end;
    json["yours"] = withNulls(chart.yours);
    json["theirs"] = withNulls(chart.theirs);
    json["yourRuns"] = chart.yourRuns;
    json["theirRuns"] = chart.theirRuns;
    putOptional(json, "firstSeen", chart.firstSeen);
    json["lanes"] = chart.lanes;
    json["unsearched"] = chart.unsearched;
    json["summary"] = chart.summary;
}

void to_json(JSON& json, const NameWatchPresenter::ChartPanel& panel) {
    json = JSON::object();
    json["title"] = panel.title;
    json["yourName"] = panel.yourName;
    json["theirName"] = panel.theirName;
    json["notInTopFive"] = panel.notInTopFive;
    json["notSearched"] = panel.notSearched;
    json["charts"] = panel.charts;
}

void to_json(JSON& json, const NameWatchPresenter::Content& content) {
    json = JSON::object();
    putOptional(json, "appID", content.appID);
    json["store"] = content.store;
    json["storeID"] = content.storeID;
    json["title"] = content.title;
    json["lead"] = content.lead;
    json["follow"] = content.follow;
    putOptional(json, "listing", content.listing);
    putOptional(json, "dismiss", content.dismiss);
    json["strips"] = content.strips;
    putOptional(json, "chart", content.chart);
    putOptional(json, "told", content.told);
    putOptional(json, "empty", content.empty);
    json["emptyGlyph"] = rawValue(content.emptyGlyph);
    // The key differs from the field name because new is a reserved word in C++.
    json["new"] = content.new_;
    json["magnifier"] = rawValue(content.magnifier);
}

void to_json(JSON& json, const NameWatchPresenter::View& view) {
    json = JSON::object();
    json["back"] = view.back;
    json["backGlyph"] = rawValue(view.backGlyph);
    putOptional(json, "page", view.page);
}

void NameWatchPresenter::followNameWatch(AppModel& model) {
    followNameWatchOf(model);
}

void NameWatchPresenter::dismissNameWatch(AppModel& model) {
    dismissNameWatchOf(model);
}

}  // namespace quorvel
