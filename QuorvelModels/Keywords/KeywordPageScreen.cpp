/*
 * Reads what the keyword page or the market page shows and stores it in the model's page reads.
 * One load serves one page: it copies the shown page, picks the branch by its kind, awaits the
 * database read and hands the result to the load to apply.
 */
#include "QuorvelModels/Keywords/KeywordPageScreen.h"

#include <utility>
#include <variant>

#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/ReadModels/ReadModels+Keyword.h"
#include "QuorvelCore/ReadModels/ReadModels+Market.h"
#include "QuorvelModels/AppModel/PageLoad.h"
#include "QuorvelModels/AppModel/PageReads.h"

namespace quorvel {

bool KeywordPageScreen::shows(const Page& page) const {
    return std::holds_alternative<Page::Keyword>(page.value) ||
           std::holds_alternative<Page::Market>(page.value);
}

// The whole page is compared, so a read made for one phrase or country does not stand for another.
bool KeywordPageScreen::showsAgain(const Page& readFor, const Page& shown) const {
    return readFor == shown;
}

// Needs an app, which is dereferenced unchecked, and a shown page that shows() accepts.
MainTask<void> KeywordPageScreen::load(AppModel& model, std::optional<TrackedApp> app) {
    PageLoad load(model, *app);
    // A copy, because keywordPage points into it and the coroutine suspends below.
    const Page shown = *load.shownPage();
    if (const auto* keywordPage = std::get_if<Page::Keyword>(&shown.value)) {
        auto reading = load.read("the keyword page",
                                 [db = load.db, app = load.app, phraseID = keywordPage->phraseID,
                                  days = load.keywordDays(), day = load.day, calendar = load.calendar] {
                                     return ReadModels::keyword(*db, app, phraseID, days, day, calendar);
                                 });
        Reading<KeywordDetailModel> read = co_await std::move(reading);
        load.apply("keyword", read,
                   [&load](KeywordDetailModel got) { load.reads().keywordRead = std::move(got); });
        co_return;
    }
    // Throws for a page of another kind, which is why the keyword branch must return before this.
    const auto& marketPage = std::get<Page::Market>(shown.value);
    auto reading =
        load.read("the market page", [db = load.db, app = load.app, country = marketPage.country,
                                      day = load.day] { return ReadModels::market(*db, app, country, day); });
    Reading<MarketModel> read = co_await std::move(reading);
    load.apply("market", read, [&load](MarketModel got) { load.reads().marketRead = std::move(got); });
}

}  // namespace quorvel
