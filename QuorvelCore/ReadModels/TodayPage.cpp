#include "QuorvelCore/ReadModels/TodayPage.h"

#include <exception>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Competitors/AppCompetitors.h"
#include "QuorvelCore/Competitors/Movers.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/ReadModels/History.h"
#include "QuorvelCore/ReadModels/Overview.h"
#include "QuorvelCore/ReadModels/ReadModels+Grid.h"
#include "QuorvelCore/ReadModels/ReadModels+Today.h"
#include "QuorvelCore/ReadModels/SharedReads.h"

namespace quorvel::ReadModels {

namespace {

// One read on a thread of its own, its value or its error kept until taken. Taking the reads in the
// order they run one after another rethrows the error that order meets first, whichever failed first
// in time. A read not taken is cancelled and joined when this goes.
template <typename T>
class Beside {
public:
    template <typename Read>
    explicit Beside(Read read) {
        group_.spawn([this, read = std::move(read)]() mutable {
            try {
                value_.emplace(read());
            } catch (...) {
                // Kept to be rethrown by take(), a cancellation included.
                error_ = std::current_exception();
            }
        });
    }
    Beside(const Beside&) = delete;
    Beside& operator=(const Beside&) = delete;

    T take() {
        group_.wait();
        if (error_)
            std::rethrow_exception(error_);
        return std::move(*value_);
    }

private:
    std::optional<T> value_;
    std::exception_ptr error_;
    TaskGroup group_;  // last: joined before the value goes
};

std::optional<CategoryChartsCard> cardOrNothing(const QuorvelDatabase& db, const TrackedApp& app, Day day) {
    // The card is a garnish of the today page: a card that cannot be read is simply left out.
    return orElse(
        "the category charts card", [&] { return CategoryCharts::card(db, app, day); },
        [](std::exception_ptr) { return std::optional<CategoryChartsCard>(); });
}

void checkID(const TrackedApp& app) {
    if (!app.id)
        throw StorageError::corrupt("app without id");
}

}  // namespace

TodayPage TodayPage::readInOrder(const std::shared_ptr<QuorvelDatabase>& db, const TrackedApp& app, Day day,
                                 const Calendar& calendar, Instant now, bool wholePage) {
    checkID(app);
    const SharedReads shared(*db, app, day);
    TodayPage page{ReadModels::today(db, shared, calendar, now), Overview::model(*db, shared)};
    if (!wholePage)
        return page;
    page.card = cardOrNothing(*db, app, day);
    page.trends = OverviewTrends::read(*db, shared);
    return page;
}

TodayPage TodayPage::read(const std::shared_ptr<QuorvelDatabase>& db, const TrackedApp& app, Day day,
                          const Calendar& calendar, Instant now, bool wholePage) {
    checkID(app);
    const QuorvelDatabase& base = *db;
    const int64_t appID = *app.id;
    const Day from = day.adding(-(SharedReads::historyDays - 1));

    // Read on their own: the trackings, the history, the competitors and the card.
    std::optional<Beside<std::optional<CategoryChartsCard>>> card;
    if (wholePage)
        card.emplace([&] { return cardOrNothing(base, app, day); });
    Beside<std::set<int64_t>> competitors([&] { return AppCompetitors::of(app, base, day); });
    Beside<std::vector<TrackingRow>> trackings([&] { return base.trackings(appID); });
    Beside<History> history([&] { return History(base, appID, from, day); });
    std::vector<TrackingRow> trackingRows = trackings.take();
    History held = history.take();

    // Over the trackings and the history: the cells and the moves.
    Beside<std::vector<TrackedCell>> cells([&] { return ReadModels::cells(base, held, trackingRows, app, day); });
    Beside<std::vector<Move>> moves([&] { return Movers::top(base, held, app, day, SharedReads::moveWindow); });
    std::vector<TrackedCell> cellRows = cells.take();
    std::vector<Move> moveRows = moves.take();
    const SharedReads shared(app, day, std::move(trackingRows), std::move(held), std::move(cellRows),
                             std::move(moveRows), competitors.take());

    // Over the shared reads: the page's own reads.
    Beside<TodayModel> today([&] { return ReadModels::today(db, shared, calendar, now); });
    Beside<OverviewModel> overview([&] { return Overview::model(base, shared); });
    std::optional<Beside<OverviewTrends>> trends;
    if (wholePage)
        trends.emplace([&] { return OverviewTrends::read(base, shared); });
    TodayPage page{today.take(), overview.take()};
    if (!wholePage)
        return page;
    page.card = card->take();
    page.trends = trends->take();
    return page;
}

}  // namespace quorvel::ReadModels
