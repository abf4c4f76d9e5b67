/*
 * Loads the name watch page for the screen it recognises: it collects the inputs, runs the
 * database read as an awaited task and stores the result in the model's page reads, where the
 * presenter's content comes from.
 */
#include "QuorvelModels/NameWatch/NameWatchScreen.h"

#include <string>
#include <utility>
#include <variant>

#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Measurement/NameWatchDetail.h"
#include "QuorvelModels/AppModel/AppModel+NameWatch.h"
#include "QuorvelModels/AppModel/NameWatchPage.h"
#include "QuorvelModels/AppModel/PageLoad.h"
#include "QuorvelModels/AppModel/PageReads.h"

namespace quorvel {

bool NameWatchScreen::shows(const Page& page) const {
    return std::holds_alternative<Page::NameWatch>(page.value);
}

MainTask<void> NameWatchScreen::load(AppModel& model, std::optional<TrackedApp> app) {
    // An app is required here, as it is dereferenced at once.
    PageLoad load(model, *app);
    // The webhook host goes into the page, read here before the page's read.
    const std::optional<std::string> outside = savedWebhookHost();
    // The lambda captures its inputs by value, so the read does not reach back into the model; the
    // shown page must be a name watch page, or std::get throws.
    auto reading = load.read(
        "the name watch page",
        [db = load.db, app = load.app, storeID = std::get<Page::NameWatch>(load.shownPage()->value).storeID,
         day = load.day, outside]() -> std::optional<NameWatchPage> {
            const std::optional<NameWatchDetail> detail = NameWatch::detail(*db, app, storeID, day);
            if (!detail)
                return std::nullopt;
            return NameWatchPage::make(*detail, outside);
        });
    Reading<std::optional<NameWatchPage>> read = co_await std::move(reading);
    // Capturing load by reference works because it lives in the coroutine's frame, which outlasts
    // this call.
    load.apply("nameWatch", read,
               [&load](std::optional<NameWatchPage> got) { load.reads().nameWatchRead = std::move(got); });
}

}  // namespace quorvel
