/*
 * Builds the store history page from the app model and turns it into JSON. present() checks that
 * the page is shown and that the loaded history belongs to the shown app, gathers the archive's
 * progress and outcome for that app, and hands them to view(). view() takes all it needs as
 * arguments and delegates to the traffic builder of the store and to archive(). Texts and numbers
 * in tables are formatted here, while the daily points stay numeric. The to_json overloads then
 * write each nested record, and no state is kept between calls.
 */
#include "QuorvelModels/StoreHistory/StoreHistoryPresenter.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/Nav.h"
#include "QuorvelCore/Strings/StoreHistory.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Strings/Work.h"
#include "QuorvelModels/AppModel/AppModel+Archive.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/AppModel/AppModel+Products.h"
#include "QuorvelModels/AppModel/AppModel+ShownProduct.h"

namespace quorvel {

namespace {

namespace Texts = Strings::StoreHistory;

std::string storeName(Store store) {
    switch (store) {
        case Store::appStore:
            return "App Store";
        case Store::iPad:
            return "App Store · iPad";
        case Store::mac:
            return "Mac App Store";
        case Store::googlePlay:
            return "Google Play";
    }
    // Reached only by a value outside the enumeration, since each listed store returns above.
    return "";
}

// Reduces a status to one of three tones: "gain" when ready, "amber" when a failure or a missing
// connection, role or permission stands in the way, and "graphite" while work is under way, when
// there are no captures or when there is no status.
std::string tone(const std::optional<HistoryStatus>& status) {
    if (!status)
        return "graphite";
    switch (status->kind()) {
        case HistoryStatusKind::ready:
            return "gain";
        case HistoryStatusKind::failed:
        case HistoryStatusKind::notConnected:
        case HistoryStatusKind::roleMissing:
        case HistoryStatusKind::permissionMissing:
            return "amber";
        case HistoryStatusKind::preparing:
        case HistoryStatusKind::reading:
        case HistoryStatusKind::noCaptures:
            return "graphite";
    }
    return "graphite";
}

// The recorded state, or not connected when nothing was ever recorded and the store has no account:
// before its first import such an app would otherwise read as waiting for the next measurement.
std::optional<HistoryStatus> trafficStatus(const std::optional<HistoryStatus>& recorded, Store store,
                                           const std::set<Store>& accounts) {
    // Accounts of Apple stores are looked up under appStore. An iPad app with nothing recorded and
    // accounts {appStore} therefore gets the empty status back, not notConnected; a recorded
    // status is returned whatever the accounts are.
    if (recorded || accounts.contains(isApple(store) ? Store::appStore : store))
        return recorded;
    return HistoryStatus::notConnected();
}

// Fills the shared Traffic record with Apple's figures. The days keep the model's order, the
// months are reversed, and the terms stay unset, with a note in their place once there are days.
StoreHistoryPresenter::Traffic appStoreTraffic(const StoreTraffic::AppStore& traffic,
                                               const std::optional<HistoryStatus>& status) {
    StoreHistoryPresenter::Traffic made;
    made.title = Texts::appStoreSearch();
    made.detail = Texts::appStoreSearchDetail();
    made.state = StoreHistoryPresenter::state(status, HistorySource::appStoreSearch);
    made.label = Texts::searchImpressions();
    made.days.reserve(traffic.days.size());
    for (const SearchTrafficTotal& day : traffic.days)
        made.days.push_back({day.day.string(), day.impressions});
    made.monthTitle = Texts::month();
    // Each month's values below must follow the order of these titles, as nothing else ties a
    // number to its column.
    made.columns = {Texts::searchImpressions(), Texts::pageViews(), Texts::firstDownloads()};
    for (auto month = traffic.months.rbegin(); month != traffic.months.rend(); ++month)
        made.months.push_back({Texts::monthName(month->month),
                               {Strings::grouped(month->impressions), Strings::grouped(month->pageViews),
                                Strings::grouped(month->firstDownloads)}});
    if (!traffic.days.empty())
        made.note = Texts::noKeywordsFromApple();
    made.termTitle = Texts::term();
    return made;
}

// The Google Play counterpart of appStoreTraffic(), with two columns instead of three and a list
// of search terms in place of the note.
StoreHistoryPresenter::Traffic playTraffic(const StoreTraffic::GooglePlay& traffic,
                                           const std::optional<HistoryStatus>& status) {
    StoreHistoryPresenter::Traffic made;
    made.title = Texts::playListing();
    made.detail = Texts::playListingDetail();
    made.state = StoreHistoryPresenter::state(status, HistorySource::playListing);
    made.label = Texts::visitors();
    made.days.reserve(traffic.days.size());
    for (const PlayListingTotal& day : traffic.days)
        made.days.push_back({day.day.string(), day.visitors});
    made.monthTitle = Texts::month();
    made.columns = {Texts::visitors(), Texts::acquisitions()};
    for (auto month = traffic.months.rbegin(); month != traffic.months.rend(); ++month)
        made.months.push_back({Texts::monthName(month->month),
                               {Strings::grouped(month->visitors), Strings::grouped(month->acquisitions)}});
    // Without any day, the terms and their title stay unset. With days but no terms, termsEmpty
    // explains the gap and terms is set to an empty list, so "no data yet" and "no terms" remain
    // distinct.
    if (!traffic.days.empty()) {
        made.termsTitle = Texts::searchTerms();
        if (traffic.terms.empty())
            made.termsEmpty = Texts::termsGrouped();
        std::vector<StoreHistoryPresenter::Term> terms;
        for (const PlaySearchTerm& term : traffic.terms)
            terms.push_back(
                {term.term, Strings::grouped(term.visitors), Strings::grouped(term.acquisitions)});
        made.terms = std::move(terms);
    }
    made.termTitle = Texts::term();
    return made;
}

// Describes the archive's progress and the listing changes found so far. What is offered depends
// on three cases: a reading under way, pages left with no reading, and nothing left.
StoreHistoryPresenter::Archive archive(const ArchiveSummary& summary,
                                       const std::optional<StoreHistoryPresenter::Reading>& reading,
                                       const std::optional<StoreHistoryPresenter::Outcome>& outcome) {
    StoreHistoryPresenter::Archive made;
    // With a total of 120 and 45 examined, 75 remain. An unknown total counts as nothing
    // remaining, so pagesRemain also guarantees that the total can be dereferenced below.
    const int64_t remaining = summary.total ? *summary.total - summary.examined : 0;
    const bool pagesRemain = remaining > 0;
    made.title = Texts::listingChanges();
    if (pagesRemain)
        made.detail = Texts::pagesKept(*summary.total);
    else if (summary.first)
        made.detail = Texts::archiveDetail(summary.captures, Texts::date(*summary.first));
    made.state = StoreHistoryPresenter::state(summary.state, HistorySource::archive);
    // A reading under way takes the place of both the count of pages left and the button, so a
    // second start is not offered meanwhile.
    if (reading)
        made.reading = Texts::readingPages(reading->done, reading->total);
    else if (pagesRemain) {
        made.left = Texts::pagesLeft(summary.examined, *summary.total);
        // With 45 of 120 examined, the line above gets 45 and 120, while the help text gets the
        // remaining 75.
        made.readTheRest =
            StoreHistoryPresenter::Button{Texts::readTheRest(), Texts::readTheRestHelp(remaining), true};
    }
    made.stop = Strings::Work::stop();
    made.outcome = outcome;
    // Needs at least one capture, since without any there is nothing to compare. While pages
    // remain the sentence is provisional, because a later page may still bring a change.
    if (summary.captures > 0 && summary.changes.empty())
        made.noChange = pagesRemain ? Texts::noChangeSoFar(summary.captures) : Texts::noChange();
    // Walked backwards, so the model's last change is shown first.
    for (auto change = summary.changes.rbegin(); change != summary.changes.rend(); ++change) {
        const std::optional<Day> day = change->day();
        // A capture time that yields no day is shown as it was recorded instead of dropping the
        // change.
        made.changes.push_back({day ? Texts::date(*day) : change->capturedAt,
                                Strings::fieldTitle(change->field), change->old, change->newValue});
    }
    made.added = Texts::added();
    return made;
}

}  // namespace

std::optional<StoreHistoryPresenter::State> StoreHistoryPresenter::state(
    const std::optional<HistoryStatus>& status, HistorySource source) {
    // Always holds a value, even for an empty status: Texts::state() then words the missing status
    // and tone() gives "graphite". The optional fits the fields it fills.
    return State{Texts::state(status, source), tone(status)};
}

// Each guard answers nothing when a piece is missing: another page is shown, no history is loaded,
// there is no current product, or the product has no app on the shown store.
std::optional<StoreHistoryPresenter::View> StoreHistoryPresenter::present(const AppModel& model) {
    if (ShownPage::get(model) != Page::storeHistory())
        return std::nullopt;
    const std::optional<StoreHistoryModel> history = storeHistoryOf(model);
    if (!history)
        return std::nullopt;
    const std::optional<Product> product = currentProductOf(model);
    if (!product)
        return std::nullopt;
    const std::optional<TrackedApp>& app = product->app(ShownPage::store(model));
    // The loaded history can belong to a different app than the one shown; the ids must agree, or
    // one app's figures would appear under another.
    if (!app || app->id != history->app.id)
        return std::nullopt;
    std::optional<Reading> reading;
    // Progress counts only when it is for this app. A reading of another app leaves `reading`
    // empty, and archive() may then offer the button here.
    if (const std::optional<ArchiveReading>& read = archiveReadingOf(model);
        read && read->appID == history->app.id)
        reading = Reading{read->done, read->total};
    std::optional<Outcome> outcome;
    // The outcome is filtered by app in the same way, and its glyph is chosen from whether it
    // succeeded.
    if (const std::optional<AppOutcome>& ended = archiveOutcomeOf(model);
        ended && ended->appID == history->app.id)
        outcome = Outcome{ended->outcome.message, ended->outcome.succeeded,
                          ended->outcome.succeeded ? Ph::checkCircle : Ph::warningCircle};
    return view(*history, ProductFigures::storeAccounts(model), reading, outcome);
}

StoreHistoryPresenter::View StoreHistoryPresenter::view(const StoreHistoryModel& model,
                                                        const std::set<Store>& accounts,
                                                        const std::optional<Reading>& reading,
                                                        const std::optional<Outcome>& outcome) {
    View made;
    made.eyebrow = storeName(model.app.store) + " · " + model.app.displayName();
    made.title = Strings::Nav::traffic();
    made.lead = Texts::lead();
    // The traffic section stays unset when the model has none. Otherwise the kind of record held,
    // not the app's store, picks the builder; the store only serves to settle the status.
    if (model.traffic) {
        if (const auto* apple = model.traffic->get<StoreTraffic::AppStore>())
            made.traffic = appStoreTraffic(*apple, trafficStatus(apple->state, model.app.store, accounts));
        else if (const auto* play = model.traffic->get<StoreTraffic::GooglePlay>())
            made.traffic = playTraffic(*play, trafficStatus(play->state, model.app.store, accounts));
    }
    made.archive = archive(model.archive, reading, outcome);
    return made;
}

void to_json(JSON& json, const StoreHistoryPresenter::State& state) {
    json = JSON::object();
    json["sentence"] = state.sentence;
    json["tone"] = state.tone;
}

void to_json(JSON& json, const StoreHistoryPresenter::Point& point) {
    json = JSON::object();
    json["day"] = point.day;
    json["value"] = point.value;
}

// The values carry no names of their own: they line up by position with "columns" in the enclosing
// traffic object.
void to_json(JSON& json, const StoreHistoryPresenter::Month& month) {
    json = JSON::object();
    json["month"] = month.month;
    json["values"] = month.values;
}

void to_json(JSON& json, const StoreHistoryPresenter::Term& term) {
    json = JSON::object();
    json["term"] = term.term;
    json["visitors"] = term.visitors;
    json["acquisitions"] = term.acquisitions;
}

void to_json(JSON& json, const StoreHistoryPresenter::Traffic& traffic) {
    json = JSON::object();
    json["title"] = traffic.title;
    json["detail"] = traffic.detail;
    // Fields that may be unset go through putOptional(); the plain assignments write their key
    // every time, even for an empty list or text.
    putOptional(json, "state", traffic.state);
    json["label"] = traffic.label;
    json["days"] = traffic.days;
    json["monthTitle"] = traffic.monthTitle;
    json["columns"] = traffic.columns;
    json["months"] = traffic.months;
    putOptional(json, "note", traffic.note);
    putOptional(json, "termsTitle", traffic.termsTitle);
    putOptional(json, "termsEmpty", traffic.termsEmpty);
    putOptional(json, "terms", traffic.terms);
    json["termTitle"] = traffic.termTitle;
}

void to_json(JSON& json, const StoreHistoryPresenter::Button& button) {
    json = JSON::object();
    json["title"] = button.title;
    json["help"] = button.help;
    json["enabled"] = button.enabled;
}

void to_json(JSON& json, const StoreHistoryPresenter::Outcome& outcome) {
    json = JSON::object();
    json["message"] = outcome.message;
    json["succeeded"] = outcome.succeeded;
    json["glyph"] = rawValue(outcome.glyph);
}

void to_json(JSON& json, const StoreHistoryPresenter::Change& change) {
    json = JSON::object();
    json["day"] = change.day;
    json["field"] = change.field;
    putOptional(json, "old", change.old);
    // The member has an underscore because `new` is a C++ keyword; the key sent does not.
    json["new"] = change.new_;
}

void to_json(JSON& json, const StoreHistoryPresenter::Archive& archive) {
    json = JSON::object();
    json["title"] = archive.title;
    putOptional(json, "detail", archive.detail);
    putOptional(json, "state", archive.state);
    putOptional(json, "reading", archive.reading);
    // Sent whether or not a reading is under way, so "reading" is the field that tells the two
    // apart.
    json["stop"] = archive.stop;
    putOptional(json, "left", archive.left);
    putOptional(json, "readTheRest", archive.readTheRest);
    putOptional(json, "outcome", archive.outcome);
    putOptional(json, "noChange", archive.noChange);
    json["changes"] = archive.changes;
    json["added"] = archive.added;
}

void to_json(JSON& json, const StoreHistoryPresenter::View& view) {
    json = JSON::object();
    json["eyebrow"] = view.eyebrow;
    json["title"] = view.title;
    json["lead"] = view.lead;
    putOptional(json, "traffic", view.traffic);
    json["archive"] = view.archive;
}

// Passes the request on to the archive code of the app model; progress and outcome show up in a
// later present(), not in a return value.
void StoreHistoryPresenter::readArchiveNow(AppModel& model) {
    readArchiveNowOf(model);
}

void StoreHistoryPresenter::stopArchive(AppModel& model) {
    stopArchiveOf(model);
}

}  // namespace quorvel
