/*
 * One load serves two pages, the overview and the keyword table. It asks ReadModels::TodayPage for
 * the data, then stores the result in the model's reads through PageLoad::apply. Whether the shown
 * page is Today is settled once, before the read starts, and that one flag decides what is asked
 * for, the name given to apply and which fields are stored.
 */
#include "QuorvelModels/Overview/TodayPageScreen.h"

#include <utility>
#include <variant>

#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/ReadModels/TodayPage.h"
#include "QuorvelModels/AppModel/PageLoad.h"
#include "QuorvelModels/AppModel/PageReads.h"

namespace quorvel {

bool TodayPageScreen::shows(const Page& page) const {
    return std::holds_alternative<Page::Today>(page.value) ||
           std::holds_alternative<Page::KeywordTable>(page.value);
}

bool TodayPageScreen::showsAgain(const Page& readFor, const Page& shown) const {
    // The reuse goes one way: a keyword table read does not store the charts and trends, so it
    // cannot stand in for Today.
    return readFor == shown || (std::holds_alternative<Page::Today>(readFor.value) &&
                                std::holds_alternative<Page::KeywordTable>(shown.value));
}

MainTask<void> TodayPageScreen::load(AppModel& model, std::optional<TrackedApp> app) {
    PageLoad load(model, *app);
    const bool todayPage = std::holds_alternative<Page::Today>(load.shownPage()->value);
    auto reading = load.read("the today page", [db = load.db, app = load.app, day = load.day,
                                                calendar = load.calendar, now = load.now, todayPage] {
        return ReadModels::TodayPage::read(db, app, day, calendar, now, todayPage);
    });
    Reading<ReadModels::TodayPage> read = co_await std::move(reading);
    load.apply(todayPage ? "today" : "keywordTable", read,
               [this, &load, todayPage](ReadModels::TodayPage got) {
                   turns_ = got.turns;
                   load.reads().todayRead = std::move(got.today);
                   load.reads().overviewRead = std::move(got.overview);
                   // A keyword table read leaves the charts and trends already stored as they are.
                   if (todayPage) {
                       load.reads().chartsRead = std::move(got.card);
                       load.reads().trendsRead = std::move(got.trends);
                   }
               });
}

}  // namespace quorvel
