/*
 * Moves the model between pages, products and stores, and starts the load that a move needs. An
 * opener such as openKeyword() drops the page's held read, raises readCleared_ and then assigns
 * the page. pageAssigned() and storeAssigned() bring the app on screen up to date through
 * noteAppOnScreen() and call startLoad(), unless refreshOpensPage_ is set. startLoad() takes the
 * flag and queues loadLater(), while pageLoads_ counts the loads during which the page has nothing
 * to draw, so that afterPageLoads() can hold work back until they end. The ShownPage functions
 * pass the same reads and moves on to callers.
 */
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/AppModel/PageReads.h"
#include "QuorvelModels/AppModel/ScreenModel.h"

namespace quorvel {

void AppModel::startLoad() {
    // Taken and lowered in one step, so one opening affects one load and a later load does not see
    // it.
    const bool cleared = std::exchange(readCleared_, false);
    // A model no shared_ptr holds (a bare test fixture) has no one to keep it alive for the task.
    if (std::weak_ptr<AppModel> self = weak_from_this(); !self.expired()) {
        // Counted now: the change event of the opening is already queued ahead of the load. A load
        // counts when the page has nothing to draw meanwhile: its read cleared by the opening (a
        // keyword, a country), or none held for the app on screen (a page opened from the sidebar
        // for the first time).
        const std::optional<Page>& shown = page.untracked();
        // Without a page, or without a screen model that owns it, there is no read to ask about,
        // and only a cleared read makes the load count.
        const std::shared_ptr<ScreenModel> own = shown ? ownerOf(*shown) : nullptr;
        const bool counted = cleared || (own && !own->holdsRead(*this));
        if (counted)
            ++pageLoads_;
        // The load gets the same `counted` that raised pageLoads_, so the count goes down exactly
        // when it went up, whatever the page holds by then.
        startOnMain(main_, loadLater(std::move(self), cleared, counted));
    }
}

// Takes its arguments by value, since the task runs on after startLoad() has returned. The model
// is held weakly until the task begins and strongly from then on, so it cannot go away during a
// wait.
MainTask<void> AppModel::loadLater(std::weak_ptr<AppModel> model, bool cleared, bool counted) {
    std::shared_ptr<AppModel> self = model.lock();
    if (!self)
        co_return;
    try {
        // What moved since the last refresh (a commit, an outside file, the day) is read first, the
        // page with it; else an opening that cleared the page's read always reads it.
        if (!co_await self->refreshBeforeShowing())
            co_await self->loadPage(/*showing=*/!cleared);
    } catch (...) {
        // A failed load must lower the count too, before the error goes on. Otherwise the work
        // waiting in afterPageLoads_ would never run.
        if (counted)
            self->pageLoadEnded();
        throw;
    }
    if (counted)
        self->pageLoadEnded();
}

// Only the last counted load to end releases the waiting work: with two under way, the first takes
// the count from 2 to 1 and returns, the second reaches 0 and runs it.
void AppModel::pageLoadEnded() {
    if (--pageLoads_ > 0)
        return;
    // The list is moved out before it is run, so a callback that calls afterPageLoads() adds to a
    // fresh list and not to the one being walked.
    std::vector<std::function<void()>> waiting = std::exchange(afterPageLoads_, {});
    for (const std::function<void()>& then : waiting)
        then();
}

// With no counted load under way `then` runs at once, before this returns, so a caller must be
// ready for both an immediate and a later call.
void AppModel::afterPageLoads(std::function<void()> then) {
    if (pageLoads_ > 0)
        afterPageLoads_.push_back(std::move(then));
    else
        then();
}

void AppModel::noteAppOnScreen() {
    const std::optional<TrackedApp> app = appOnScreen();
    const std::optional<int64_t> id = app ? app->id : std::nullopt;
    // No app and an app without an id both give none here, so a change between those two is not
    // treated as a new app. Everything below runs only when the id really changes.
    if (id == notedApp_)
        return;
    notedApp_ = id;
    // A load started for the app that was on screen must not apply its data now.
    ++loadRun_;
    // The map is looked through first and assigned only if a page's problem is in it. The entries
    // to keep go into a new map, as `all` refers to the property's own value.
    const std::map<std::string, std::string>& all = problems.untracked();
    bool hasPageProblem = false;
    for (const auto& entry : all)
        hasPageProblem = hasPageProblem || pageKeys().contains(entry.first);
    if (hasPageProblem) {
        std::map<std::string, std::string> kept;
        for (const auto& entry : all)
            if (!pageKeys().contains(entry.first))
                kept.insert(entry);
        problems = std::move(kept);
    }
    if (theirKeywords.untracked())
        theirKeywords = std::nullopt;
    // A copy of the list, so that a screen which changes the driven screens from appShown() does
    // not disturb the loop.
    const std::vector<std::shared_ptr<ScreenModel>> screens = screens_->driven;
    for (const std::shared_ptr<ScreenModel>& screen : screens)
        screen->appShown(*this, app);
}

// The way back lasts only while the page is one under the day page; any other page, or none,
// forgets it.
void AppModel::pageAssigned() {
    const std::optional<Page>& shown = page.untracked();
    if (!shown || !shown->isUnderDayPage())
        keywordReturn.reset();
    // Before the load: startLoad() asks the page's screen whether it holds a read, and the screens
    // must have heard of the new app by then.
    noteAppOnScreen();
    if (!refreshOpensPage_)
        startLoad();
}

void AppModel::storeAssigned() {
    const std::optional<Page>& shown = page.untracked();
    // A page that belongs to one app cannot stay when the store changes to another app. With a
    // page of app 7 and app 9 on screen in the new store, the model goes back instead of loading
    // the page. A page that names no app skips this check.
    if (std::optional<int64_t> pageApp = shown ? shown->dayPageApp() : std::nullopt) {
        const std::optional<TrackedApp> app = appOnScreen();
        if (!app || !app->id || *app->id != *pageApp) {
            backToToday();
            return;
        }
    }
    noteAppOnScreen();
    if (!refreshOpensPage_)
        startLoad();
}

void AppModel::backToToday() {
    if (keywordReturn) {
        // Emptied before the page is assigned, so a way back is used once: a keyword opened from
        // the keyword table goes back to the table, and a further call leads to the product's day
        // page.
        std::optional<Page> target = std::exchange(keywordReturn, std::nullopt);
        page = std::move(target);
        return;
    }
    if (std::optional<Product> current = currentProduct())
        page = Page::today(current->id);
}

// Opens the launch plan for an own product none of whose apps is out, and the day page for any
// other. With apps 3 and 4 and only 3 unreleased, the day page opens. An id that matches no
// product also leads to the day page.
void AppModel::selectProduct(const std::string& id) {
    lastProductID = id;
    bool unreleasedOnly = false;
    for (const Product& product : products.get()) {
        if (product.id != id)
            continue;
        const std::vector<TrackedApp> apps = product.apps();
        const std::set<int64_t>& notOut = unreleased.get();
        // The empty check is needed because std::all_of is true for an empty list, which would
        // send a product without apps to the launch plan.
        unreleasedOnly = product.isMine && !apps.empty() &&
                         std::all_of(apps.begin(), apps.end(), [&](const TrackedApp& app) {
                             return app.id && notOut.contains(*app.id);
                         });
        break;
    }
    page = unreleasedOnly ? Page::launchPlan() : Page::today(id);
}

// None covers three cases alike: no current product, no app of it in the shown store, and an app
// without an id. The openers below then do nothing.
std::optional<int64_t> AppModel::currentProductApp() const {
    const std::optional<Product> current = currentProduct();
    if (!current)
        return std::nullopt;
    const std::optional<TrackedApp>& app = current->app(store.get());
    return app ? app->id : std::nullopt;
}

void AppModel::openKeyword(int64_t phraseID) {
    const std::optional<int64_t> appID = currentProductApp();
    if (!appID)
        return;
    // The read of the same keyword stays while the page is shown again: read again when anything it
    // was read over moved, or else kept.
    const std::optional<KeywordDetailModel>& held = pageReads().keywordRead.untracked();
    if (!held || held->app.id != appID || held->phrase.id != phraseID) {
        pageReads().keywordRead = std::nullopt;
        // Raised before the page is assigned, so that startLoad() finds it and reads the page
        // afresh.
        readCleared_ = true;
    }
    const std::optional<Page> from = page.get();
    const bool fromKeywordOrMarket = from && (std::holds_alternative<Page::Keyword>(from->value) ||
                                              std::holds_alternative<Page::Market>(from->value));
    // Moving among keyword and market pages keeps the first way back. From the keyword table to
    // keyword 5 and on to keyword 6, keywordReturn is still the table.
    if (!fromKeywordOrMarket)
        keywordReturn = from;
    page = Page::keyword(*appID, phraseID);
}

void AppModel::openNameWatch(const std::string& storeID) {
    const std::optional<int64_t> appID = currentProductApp();
    if (!appID)
        return;
    // Dropped even when the same store id is opened again, unlike a keyword's read, which
    // openKeyword() keeps for the same app and phrase.
    pageReads().nameWatchRead = std::nullopt;
    readCleared_ = true;
    const std::optional<Page> from = page.get();
    if (!from || !from->isUnderDayPage())
        keywordReturn = from;
    page = Page::nameWatch(*appID, storeID);
}

// Leaves keywordReturn as it is, so a market page opened from a keyword goes back to where that
// keyword was opened from.
void AppModel::openCountry(const std::string& country) {
    const std::optional<int64_t> appID = currentProductApp();
    if (!appID)
        return;
    pageReads().marketRead = std::nullopt;
    readCleared_ = true;
    page = Page::market(*appID, country);
}

// Finds the phrase id for a text and country, then hands over to the overload above. The text and
// the country must match exactly, and no match opens nothing.
MainTask<void> AppModel::openKeyword(std::string text, std::string country) {
    if (!runtime_)
        co_return;
    const std::optional<Product> current = currentProduct();
    if (!current)
        co_return;
    const std::optional<TrackedApp> app = current->app(store.get());
    if (!app)
        co_return;
    // The task off the main thread captures its own pointer to the database, which keeps it open
    // while the read runs.
    std::shared_ptr<QuorvelDatabase> db = runtime_->db;
    // Unreadable: the start-page hook that asked simply opens nothing.
    auto reading = offMain([db] {
        return orElse(
            "finding the keyword to open", [&] { return std::optional(db->trackings()); },
            [](std::exception_ptr) { return std::optional<std::vector<TrackingRow>>(); });
    });
    const std::optional<std::vector<TrackingRow>> read = co_await reading;
    if (!read)
        co_return;
    const std::vector<TrackingRow>& rows = *read;
    for (const TrackingRow& row : rows) {
        if (row.app.id == app->id && row.phrase.text == text && row.phrase.market.country == country) {
            if (row.phrase.id)
                openKeyword(*row.phrase.id);
            co_return;
        }
    }
}

bool AppModel::canShowOtherApps() const {
    // An open sheet belongs to the app on screen.
    if (theirKeywords.get() || localWords.get() || offersMove.get())
        return false;
    const std::optional<Product> shown = shownProduct();
    // With no product shown, or one that is not the user's own, a single own product is enough.
    // With an own product shown, a second one is needed.
    for (const Product& product : products.get())
        if (product.isMine && (!shown || product.id != shown->id))
            return true;
    return false;
}

void AppModel::showApp(int64_t offset) {
    if (offset == 0 || !canShowOtherApps())
        return;
    std::vector<const Product*> mine;
    const std::vector<Product>& all = products.get();
    for (const Product& product : all)
        if (product.isMine)
            mine.push_back(&product);
    // At least 1, as canShowOtherApps() has found an own product; the remainders and the index
    // below rely on it.
    const auto count = static_cast<int64_t>(mine.size());
    const std::optional<Product> shown = shownProduct();
    int64_t position = -1;
    for (int64_t i = 0; shown && i < count; ++i)
        if (mine[static_cast<size_t>(i)]->id == shown->id)
            position = i;
    // Used when the shown product is not among the own ones: a step back starts at the last, a
    // step forward at the first.
    int64_t target = offset < 0 ? count - 1 : 0;
    if (position >= 0) {
        // Reduced first, so that no offset can overflow the sum.
        const int64_t step = ((offset % count) + count) % count;
        // Wraps round at both ends. With 3 products, position 0 and offset -1, the step is (-1 +
        // 3) % 3 = 2 and the target is 2, the last one.
        target = (position + step) % count;
    }
    // A copy, because `mine` points into the products property, whose list may be replaced by what
    // the assignments below set off.
    const Product chosen = *mine[static_cast<size_t>(target)];

    const std::optional<Page> from = page.get();
    const bool keepsPage =
        from && (std::holds_alternative<Page::KeywordTable>(from->value) || from == Page::ideas() ||
                 from == Page::nextSteps() || from == Page::proposer() || from == Page::storeHistory() ||
                 from == Page::competitors() || from == Page::reviews());
    if (!keepsPage) {
        selectProduct(chosen.id);
        return;
    }
    // The page is not assigned on this path, so the load has to be started here, or by the store's
    // assignment when the chosen product has no app in the shown store.
    lastProductID = chosen.id;
    if (chosen.app(store.get())) {
        startLoad();
        return;
    }
    const std::vector<Store> stores = chosen.stores();
    if (stores.empty())
        startLoad();
    else
        store = stores.front();
}

const std::optional<Page>& ShownPage::get(const AppModel& model) {
    return model.page.get();
}

const std::optional<Page>& ShownPage::untracked(const AppModel& model) {
    return model.page.untracked();
}

const void* ShownPage::readKey(const AppModel& model) {
    // The property's address serves as its name; its value is not read, so nothing is recorded.
    return &model.page;
}

Store ShownPage::store(const AppModel& model) {
    return model.store.get();
}

int64_t ShownPage::keywordDays(const AppModel& model) {
    return model.keywordDays.get();
}

void ShownPage::set(AppModel& model, std::optional<Page> page) {
    model.page = std::move(page);
}

const std::optional<Page>& ShownPage::keywordReturn(const AppModel& model) {
    return model.keywordReturn;
}

Store ShownPage::untrackedStore(const AppModel& model) {
    return model.store.untracked();
}

void ShownPage::setStore(AppModel& model, Store store) {
    model.store = store;
}

int64_t ShownPage::untrackedKeywordDays(const AppModel& model) {
    return model.keywordDays.untracked();
}

void ShownPage::setKeywordDays(AppModel& model, int64_t days) {
    model.keywordDays = days;
}

const KeywordFilter& ShownPage::keywordFilter(const AppModel& model) {
    return model.keywordFilter.get();
}

const std::optional<std::string>& ShownPage::keywordCountry(const AppModel& model) {
    return model.keywordCountry.get();
}

void ShownPage::setKeywordFilter(AppModel& model, KeywordFilter filter) {
    model.keywordFilter = filter;
}

void ShownPage::setKeywordCountry(AppModel& model, std::optional<std::string> country) {
    model.keywordCountry = std::move(country);
}

void ShownPage::openKeywordTable(AppModel& model, KeywordFilter filter, std::optional<std::string> country) {
    model.keywordFilter = filter;
    model.keywordCountry = std::move(country);
    // Assigned last, so the load of the table finds the new filter and country in place.
    model.page = Page::keywordTable();
}

void ShownPage::selectProduct(AppModel& model, const std::string& id) {
    model.selectProduct(id);
}

void ShownPage::showApp(AppModel& model, int64_t offset) {
    model.showApp(offset);
}

void ShownPage::openKeyword(AppModel& model, int64_t phraseID) {
    model.openKeyword(phraseID);
}

void ShownPage::openCountry(AppModel& model, const std::string& country) {
    model.openCountry(country);
}

void ShownPage::openNameWatch(AppModel& model, const std::string& storeID) {
    model.openNameWatch(storeID);
}

void ShownPage::backToToday(AppModel& model) {
    model.backToToday();
}

}  // namespace quorvel
