#include "QuorvelCore/ReadModels/TodayPage.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <latch>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Competitors/AppCompetitors.h"
#include "QuorvelCore/Competitors/Movers.h"
#include "QuorvelCore/Competitors/Watchlist.h"
#include "QuorvelCore/Database/History.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/ResultLists.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Database/TodayReadStore.h"
#include "QuorvelCore/Measurement/Seal.h"
#include "QuorvelCore/ReadModels/Overview.h"
#include "QuorvelCore/ReadModels/ReadModels+Grid.h"
#include "QuorvelCore/ReadModels/ReadModels+Today.h"
#include "QuorvelCore/ReadModels/SharedReads.h"
#include "QuorvelCore/ReadModels/TopTenDays.h"

namespace quorvel::ReadModels {

namespace {

// One read on a thread of its own, its value or its error kept: any thread may wait for it and use
// the value, or meet the error, as often as it likes. The page takes the reads in the order they run
// one after another, so it rethrows the error that order meets first, whichever failed first in
// time; a read over other reads meets their errors first. A read not finished is cancelled and
// joined when this goes, so a read must be declared after the reads it uses.
template <typename T>
class Later {
  public:
    template <typename Read>
    explicit Later(Read read) {
        group_.spawn([this, read = std::move(read)]() mutable {
            try {
                value_.emplace(read());
            } catch (...) {
                // Kept to be rethrown by get(), a cancellation included.
                error_ = std::current_exception();
            }
            ready_.count_down();
        });
    }
    Later(const Later&) = delete;
    Later& operator=(const Later&) = delete;

    const T& get() const {
        ready_.wait();
        if (error_)
            std::rethrow_exception(error_);
        return *value_;
    }
    // The value moved out, once no other read uses it.
    T take() {
        get();
        return std::move(*value_);
    }
    // The value let go once its readers are done with it; an error is kept.
    void drop() {
        ready_.wait();
        value_.reset();
    }

  private:
    std::optional<T> value_;
    std::exception_ptr error_;
    std::latch ready_{1};
    TaskGroup group_;  // last: joined before the value goes
};

std::optional<CategoryChartsCard> cardOrNothing(const QuorvelDatabase& db, const TrackedApp& app, Day day) {
    // The card is a garnish of the today page: a card that cannot be read is simply left out.
    return orElse(
        "the category charts card", [&] { return CategoryCharts::card(db, app, day); },
        [](std::exception_ptr) { return std::optional<CategoryChartsCard>(); });
}

// A competitor's finals on a few days, each as its phrase, the day's place among those days, its kind and
// its rank; a mark whose rank needs more than 32 bits is kept whole.
class KeptMarks {
  public:
    explicit KeptMarks(const std::vector<Day>& days) : days_(&days) {}

    void add(const TodayReadStore::FinalMark& mark) {
        const auto day = std::lower_bound(days_->begin(), days_->end(), mark.day);
        if (day == days_->end() || *day != mark.day || mark.rank < std::numeric_limits<int32_t>::min() ||
            mark.rank > std::numeric_limits<int32_t>::max()) {
            whole_.push_back(mark);
            return;
        }
        kept_.push_back(Kept{mark.phraseID, static_cast<int32_t>(mark.rank),
                             static_cast<uint16_t>(day - days_->begin()), static_cast<uint8_t>(mark.kind)});
    }
    // Each mark as read.
    template <typename Visit>
    void forEach(const Visit& visit) const {
        for (const Kept& kept : kept_)
            visit(TodayReadStore::FinalMark{(*days_)[kept.day], kept.phraseID,
                                            static_cast<TodayReadStore::FinalMark::Kind>(kept.kind),
                                            kept.rank});
        for (const TodayReadStore::FinalMark& mark : whole_)
            visit(mark);
    }

  private:
    struct Kept {
        int64_t phraseID;
        int32_t rank;
        uint16_t day;
        uint8_t kind;
    };
    const std::vector<Day>* days_;
    std::vector<Kept> kept_;
    std::vector<TodayReadStore::FinalMark> whole_;
};

// Freed on a thread of its own: the page's answer need not wait while a large account's month of
// history and its rows go (a tenth of the page's read on 100,000 trackings).
template <typename T>
void freeAside(T value) {
    Task::detached([held = std::make_shared<T>(std::move(value))]() mutable { held.reset(); });
}

// The parts of the page's history read side by side: on six cores, three parts of a large account's
// month end sooner than two, and four no sooner than three.
constexpr int64_t historyPartCount = 3;

void checkID(const TrackedApp& app) {
    if (!app.id)
        throw StorageError::corrupt("app without id");
}

}  // namespace

TodayPage TodayPage::readInOrder(const std::shared_ptr<QuorvelDatabase>& db, const TrackedApp& app, Day day,
                                 const Calendar& calendar, Instant now, bool wholePage) {
    checkID(app);
    const SharedReads shared(*db, app, day);
    TodayReads reads = TodayReads::read(db, shared, now);
    const std::optional<Instant> turns = reads.sealTurns;
    TodayPage page{ReadModels::today(shared, std::move(reads), calendar), Overview::model(*db, shared)};
    page.turns = turns;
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
    using Tallies = TopTenDays::Tallies;

    // Each read starts as soon as the reads it stands on are there: first those that stand on none,
    // the longest first.
    Later<std::vector<TrackingRow>> trackings([&] { return base.trackings(appID); });
    // The history in parts side by side, the longest read of the page.
    std::vector<std::unique_ptr<Later<History>>> historyParts;
    for (int64_t part = 0; part < historyPartCount; ++part) {
        const Day first = from.adding(SharedReads::historyDays * part / historyPartCount);
        const Day next = from.adding(SharedReads::historyDays * (part + 1) / historyPartCount);
        historyParts.push_back(std::make_unique<Later<History>>([&base, appID, first, next, day, part] {
            if (part + 1 == historyPartCount)
                return History(base, appID, first, day);
            return History(base, appID, first, next.adding(-1), next,
                           part == 0 ? std::optional(day) : std::nullopt);
        }));
    }
    Later<History> history([&] {
        std::vector<History> parts;
        for (const auto& part : historyParts)
            parts.push_back(part->take());
        return History::joined(std::move(parts));
    });
    Later<std::map<int64_t, LatestSample>> samples(
        [&] { return TodayReadStore::latestSamples(base, appID, day); });
    Later<std::set<int64_t>> competitors([&] { return AppCompetitors::of(app, base, day); });

    // Over the trackings alone: the trends' days before the history in two parts side by side, the
    // overview's own reads in their parts, the seal, the rivals and the experiments.
    // Plain copies, not a structured binding: the reads below capture them.
    const auto daysBefore = TopTenDays::daysBefore(day);
    const Day firstBefore = daysBefore.first;
    const Day lastBefore = daysBefore.second;
    // The two parts meet halfway through the days the app was measured on, which may begin well
    // after the span does: the same split for both parts, from the same rows.
    const auto middleBefore = [&] {
        Day measuredFrom = firstBefore;
        bool any = false;
        for (const TrackingRow& row : trackings.get())
            if (row.app.id == app.id && (!any || row.since < measuredFrom)) {
                measuredFrom = row.since;
                any = true;
            }
        const Day from = std::max(measuredFrom, firstBefore);
        if (lastBefore < from)
            return firstBefore.adding(static_cast<int64_t>(firstBefore.through(lastBefore).size() / 2));
        return from.adding(static_cast<int64_t>(from.through(lastBefore).size() / 2));
    };
    std::optional<Later<Tallies>> before, beforeLater;
    if (wholePage) {
        before.emplace([&] {
            return TopTenDays::talliesBefore(base, app, day, trackings.get(), firstBefore,
                                             middleBefore().adding(-1));
        });
        beforeLater.emplace([&] {
            return TopTenDays::talliesBefore(base, app, day, trackings.get(), middleBefore(), lastBefore);
        });
    }
    // The day's result lists, read once for the overview's competition figures and the rivals: those
    // of every phrase the app tracks, a superset of the rows', begun without waiting for the rows.
    // In two shares side by side: on a large account it is as long as a half of the history.
    Later<ResultLists> listsEven([&] { return ResultLists::readTracked(base, day, appID, {2, 0}); });
    Later<ResultLists> listsOdd([&] { return ResultLists::readTracked(base, day, appID, {2, 1}); });
    Later<ResultLists> resultLists([&] {
        std::vector<ResultLists> parts;
        parts.push_back(listsEven.take());
        parts.push_back(listsOdd.take());
        return ResultLists::joined(std::move(parts));
    });
    std::vector<std::unique_ptr<Later<Overview::Reads>>> overviewParts;
    for (const Overview::ReadsPart part : Overview::readsParts)
        overviewParts.push_back(std::make_unique<Later<Overview::Reads>>([&, part] {
            if (part == Overview::ReadsPart::results)
                return Overview::results(base, app, day, trackings.get(), resultLists.get());
            return Overview::readPart(base, app, day, trackings.get(), part);
        }));
    Later<Seal::Reading> seal([&] { return Seal::read(db, trackings.get(), app, day, now); });
    Later<std::vector<Rival>> rivals(
        [&] { return TodayReads::rivalsOf(base, trackings.get(), app, day, resultLists.get()); });
    // The day's lists are the largest read the page does not keep: let go once both walks have them.
    Later<bool> listsRead([&] {
        for (size_t part = 0; part < overviewParts.size(); ++part)
            if (Overview::readsParts[part] == Overview::ReadsPart::results)
                overviewParts[part]->get();
        rivals.get();
        resultLists.drop();
        return true;
    });
    // The experiments' days before the history's, read alone: the history gives them the rest.
    Later<std::optional<History>> experimentsEarlier(
        [&] { return Watchlist::experimentsEarlierFinals(base, app, day, from); });

    // Over the competitors alone, or nothing.
    Later<std::vector<Alert>> alerts([&] { return TodayReads::alertsOf(base, app, day, competitors.get()); });
    Later<bool> measuredBefore([&] { return TodayReads::measuredBeforeOf(base, app, day); });
    Later<std::set<std::string>> followed([&] { return TodayReads::followedOf(base, competitors.get()); });
    Later<std::map<std::string, std::vector<RivalChange>>> rivalChanges(
        [&] { return TodayReads::rivalChangesOf(base, alerts.get()); });
    std::optional<Later<std::optional<CategoryChartsCard>>> card;
    std::optional<Later<std::optional<RatingChart>>> rating;
    if (wholePage) {
        card.emplace([&] { return cardOrNothing(base, app, day); });
        rating.emplace([&] { return RatingChart::read(base, app, day, [&] { return competitors.get(); }); });
    }

    // The competitors' finals on the days the overtakes look at, each competitor's read on its own,
    // each kept in 16 bytes: a competitor of a large account has a million of them.
    const std::vector<Day> overtakeDays = Watchlist::overtakeDays(day, SharedReads::moveWindow);
    Later<std::map<int64_t, std::unique_ptr<Later<KeptMarks>>>> competitorMarks([&] {
        std::map<int64_t, std::unique_ptr<Later<KeptMarks>>> reads;
        for (const int64_t id : competitors.get())
            if (id != appID)
                reads.emplace(id, std::make_unique<Later<KeptMarks>>([&base, &overtakeDays, id] {
                                  KeptMarks marks(overtakeDays);
                                  TodayReadStore::forEachFinalMark(
                                      base, id, overtakeDays,
                                      [&](const TodayReadStore::FinalMark& mark) { marks.add(mark); });
                                  return marks;
                              }));
        return reads;
    });

    // The phrases the competitors track, for the overtakes: read before the history is there.
    Later<std::map<int64_t, std::set<int64_t>>> competitorPhrases([&] {
        std::vector<int64_t> ids;
        for (const int64_t id : competitors.get())
            if (id != appID)
                ids.push_back(id);
        return TodayReadStore::trackedPhrases(base, ids);
    });

    // Over the trackings and the history: the cells and the moves, and with them the shared reads.
    Later<std::vector<TrackedCell>> cells([&] {
        const std::vector<TrackingRow>& rows = trackings.get();
        const History& held = history.get();
        return ReadModels::cells(held, rows, samples.get(), app, day);
    });
    Later<std::vector<Move>> moves([&] {
        const std::vector<TrackingRow>& rows = trackings.get();
        return Movers::top(history.get(), rows, app, day, SharedReads::moveWindow);
    });
    Later<SharedReads> shared([&] {
        std::vector<TrackingRow> rows = trackings.get();  // a copy: the reads above still use them
        history.get();
        std::vector<TrackedCell> cellRows = cells.take();
        std::vector<Move> moveRows = moves.take();
        const std::set<int64_t>& competing = competitors.get();
        return SharedReads(app, day, std::move(rows), history.take(), std::move(cellRows),
                           std::move(moveRows), competing);
    });

    Later<std::vector<ExperimentProgress>> experiments([&]() -> std::vector<ExperimentProgress> {
        const std::optional<History>& earlier = experimentsEarlier.get();
        if (!earlier)
            return {};
        const SharedReads& over = shared.get();
        return Watchlist::experiments(base, trackings.get(), app, day, *earlier, over.history, from);
    });

    // Over the shared reads: the overtakes, and the page's three models.
    Later<std::vector<Overtake>> overtakes([&] {
        const SharedReads& over = shared.get();
        const Watchlist::MarksRead marks = [&](int64_t competitorID, const std::vector<Day>& days,
                                               const TodayReadStore::FinalMarkVisit& visit) {
            auto read = competitorMarks.get().find(competitorID);
            if (read == competitorMarks.get().end() || days != overtakeDays) {
                TodayReadStore::forEachFinalMark(base, competitorID, days, visit);
                return;
            }
            read->second->get().forEach(visit);
        };
        // Read over every competitor but the app: a superset of those the overtakes ask about.
        const Watchlist::PhrasesRead phrases = [&](const std::vector<int64_t>&) {
            return competitorPhrases.take();
        };
        return Watchlist::overtaken(base, over.trackings, over.history, app, day, SharedReads::moveWindow,
                                    over.competitors, marks, phrases);
    });
    // The today model over the shared reads beside the overtakes and the experiments, their lists
    // added once they are there.
    Later<TodayModel> todayOver([&] {
        const SharedReads& over = shared.get();
        return ReadModels::todayOverShared(over, seal.get().state, measuredBefore.get(), calendar);
    });
    Later<TodayModel> today([&] {
        TodayModel model = todayOver.take();
        TodayReads reads;
        reads.alerts = alerts.get();
        reads.overtakes = overtakes.take();
        reads.experiments = experiments.take();
        reads.rivals = rivals.take();
        reads.followed = followed.take();
        reads.rivalChanges = rivalChanges.take();
        ReadModels::addOwnLists(model, std::move(reads));
        return model;
    });
    Later<OverviewModel> overview([&] {
        const SharedReads& over = shared.get();
        Overview::Reads reads;
        for (size_t part = 0; part < overviewParts.size(); ++part)
            Overview::join(reads, overviewParts[part]->take(), Overview::readsParts[part]);
        return Overview::model(over, reads);
    });
    std::optional<Later<TopTenDays>> days;
    if (wholePage)
        days.emplace([&] {
            const SharedReads& over = shared.get();
            Tallies tallies = before->take();
            tallies.merge(beforeLater->take());
            return TopTenDays::read(base, over, std::move(tallies));
        });

    // Taken in the order of the reads one after another.
    TodayPage page{today.take(), overview.take()};
    page.turns = seal.get().turns;
    if (wholePage) {
        page.card = card->take();
        TopTenDays topTen = days->take();
        page.trends = OverviewTrends{appID, std::move(topTen), rating->take()};
    }
    // Every read over them is done.
    freeAside(std::make_pair(shared.take(), trackings.take()));
    return page;
}

}  // namespace quorvel::ReadModels
