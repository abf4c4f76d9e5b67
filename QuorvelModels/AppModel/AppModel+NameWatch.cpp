// The name watch page of the model: its read, its page read, and its two actions.
#include <memory>

#include "QuorvelCore/Alerts/WebhookSettings.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Database/AlertDismissalStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Measurement/HealthMarks.h"
#include "QuorvelCore/Measurement/NameWatchDetail.h"
#include "QuorvelCore/Secrets/KeychainStore.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/NameWatchDetail.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelModels/AppModel/AppModel+NameWatch.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/AppModel/FollowResult.h"
#include "QuorvelModels/AppModel/PageReads.h"

namespace quorvel {

namespace {

// The loaded page when it is about the name watch page on screen.
std::optional<NameWatchPage> pageOnScreen(const AppModel& model, const std::optional<Page>& shown) {
    // Stricter than nameWatch(), which also answers while another page is shown: the two actions
    // below need the name watch page itself on screen.
    const auto* watch = shown ? std::get_if<Page::NameWatch>(&shown->value) : nullptr;
    if (!watch)
        return std::nullopt;
    std::optional<NameWatchPage> loaded = model.nameWatch();
    // Both ids must match, as one followed app can have name watch pages for different store ids.
    if (!loaded || !loaded->detail.app.id || *loaded->detail.app.id != watch->appID ||
        loaded->detail.storeID != watch->storeID)
        return std::nullopt;
    return loaded;
}

}  // namespace

// The host of the saved chat webhook, which the day's summary also goes to.
std::optional<std::string> AppModel::webhookHost() {
    const WebhookSettings settings{std::make_shared<KeychainStore>(),
                                   std::make_shared<PreferencesHealthMarks>()};
    const std::optional<WebhookShown> shown = settings.shown();
    // A webhook saved without a readable host counts as none, so a returned host is never empty.
    if (!shown || shown->host.empty())
        return std::nullopt;
    return shown->host;
}

std::optional<NameWatchPage> AppModel::nameWatch() const {
    const std::optional<NameWatchPage>& read = pageReads().nameWatchRead.get();
    if (!read)
        return std::nullopt;
    // The last read stays stored when the user moves on, so it is handed out only while its app is
    // the one on screen.
    const std::optional<TrackedApp> onScreen = appOnScreen();
    const std::optional<int64_t>& readApp = read->detail.app.id;
    if (!onScreen || !onScreen->id || !readApp || *readApp != *onScreen->id)
        return std::nullopt;
    const std::optional<Page>& shown = page.get();
    // The store id is compared only when a name watch page is shown; on another page, or with
    // none, the app's match is enough.
    if (const auto* watch = shown ? std::get_if<Page::NameWatch>(&shown->value) : nullptr)
        if (read->detail.storeID != watch->storeID)
            return std::nullopt;
    return read;
}

void AppModel::followNameWatch() {
    const std::optional<NameWatchPage> shown = pageOnScreen(*this, page.get());
    if (!shown)
        return;
    const NameWatchDetail& detail = shown->detail;
    // The shown product's app on the current store; it stays empty when there is no product or the
    // product has no app there.
    std::optional<TrackedApp> from;
    if (const std::optional<Product> product = shownProduct())
        from = product->app(store.get());
    // The first country of the detail is used, or "us" when it lists none.
    const std::string country = detail.countries.empty() ? "us" : detail.countries.front().country;
    // The values are passed by copy because the task can outlive this call, while `detail` refers
    // to the local `shown`.
    startOnMain(main_,
                followLater(shared_from_this(), detail.storeID, detail.app.store, country, std::move(from)));
}

MainTask<void> AppModel::followLater(std::shared_ptr<AppModel> model, std::string storeID, Store store,
                                     std::string country, std::optional<TrackedApp> from) {
    // The follow tells its own outcome; its result is not needed here.
    co_await model->follow(std::move(storeID), store, std::move(country), true, std::move(from));
}

void AppModel::dismissNameWatch() {
    // dismissLater() uses the runtime's database without a check of its own, so this one must come
    // first.
    if (!runtime_)
        return;
    const std::optional<NameWatchPage> shown = pageOnScreen(*this, page.get());
    if (!shown || !shown->detail.alert)
        return;
    // The alert is copied into the task, so a page loaded meanwhile does not change which alert is
    // dismissed.
    startOnMain(main_, dismissLater(shared_from_this(), *shown->detail.alert));
}

MainTask<void> AppModel::dismissLater(std::shared_ptr<AppModel> model, Alert alert) {
    // The task off the main thread holds its own pointer to the database.
    const std::shared_ptr<QuorvelDatabase> db = model->runtime_->db;
    try {
        const Instant at = now();
        auto dismissing = offMain([db, alert, at] {
            AlertDismissalStore::dismissAlert(*db, alert.kind, alert.subject, alert.day, at);
        });
        // Resumes once the write is done or has thrown; the steps after the catch blocks therefore
        // run only for a saved dismissal.
        co_await dismissing;
    } catch (const CancellationError&) {
        // Caught ahead of the general case, so that a cancelled task is passed on and not shown as
        // a failed save.
        throw;
    } catch (const std::exception& error) {
        logUnexpected("dismissing a name alert");
        // A failed save leaves the user on the page with the alert still there, so the dismissal
        // can be tried again.
        model->fail(Strings::Notice::saveFailed(Strings::Errors::plain(error)));
        co_return;
    }
    model->backToToday();
    model->show(Strings::NameWatchDetail::dismissed());
}

std::optional<std::string> savedWebhookHost() {
    return AppModel::webhookHost();
}

std::optional<NameWatchPage> nameWatchOf(const AppModel& model) {
    return model.nameWatch();
}

void followNameWatchOf(AppModel& model) {
    model.followNameWatch();
}

void dismissNameWatchOf(AppModel& model) {
    model.dismissNameWatch();
}

}  // namespace quorvel
