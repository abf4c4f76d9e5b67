#include "QuorvelCore/ReadModels/TodayPage.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <latch>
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
#include "QuorvelCore/ReadModels/KeptMarks.h"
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

// A read begun only when `begun`.
template <typename T, typename Read>
std::optional<Later<T>> laterIf(bool begun, Read read) {
    if (!begun)
        return std::nullopt;
    return std::optional<Later<T>>(std::in_place, std::move(read));
}

// The side-by-side read of the page, in stages: each stage's reads stand on those of the stages
// before it (and on earlier reads of its own), and each read starts as soon as what it stands on is
// there. Every read of a stage starts when the stage is made, in the order declared; a stage goes
// (its reads cancelled and joined) before the stages it stands on.

// What the page is asked for.
struct PageAsk {
    const std::shared_ptr<QuorvelDatabase>& db;
    const QuorvelDatabase& base;
    const TrackedApp& app;
    int64_t appID;
    Day day;
    Day from;  // the history's first day
    const Calendar& calendar;
    Instant now;
    bool wholePage;
};

// The reads that stand on none, the longest first: the trackings, the history in parts side by side
// (the longest read of the page), the day's samples and the competitors.
struct FirstReads {
    explicit FirstReads(const PageAsk& ask)
        : trackings([&base = ask.base, appID = ask.appID] { return base.trackings(appID); }),
          historyParts(partsOf(ask)),
          history([this] {
              std::vector<History> parts;
              for (const auto& part : historyParts)
                  parts.push_back(part->take());
              return History::joined(std::move(parts));
          }),
          samples([&ask] { return TodayReadStore::latestSamples(ask.base, ask.appID, ask.day); }),
          competitors([&ask] { return AppCompetitors::of(ask.app, ask.base, ask.day); }) {}

    Later<std::vector<TrackingRow>> trackings;
    std::vector<std::unique_ptr<Later<History>>> historyParts;
    Later<History> history;
    Later<std::map<int64_t, LatestSample>> samples;
    Later<std::set<int64_t>> competitors;

  private:
    static std::vector<std::unique_ptr<Later<History>>> partsOf(const PageAsk& ask) {
        std::vector<std::unique_ptr<Later<History>>> parts;
        const QuorvelDatabase& base = ask.base;
        const int64_t appID = ask.appID;
        const Day day = ask.day;
        for (int64_t part = 0; part < historyPartCount; ++part) {
            const Day first = ask.from.adding(SharedReads::historyDays * part / historyPartCount);
            const Day next = ask.from.adding(SharedReads::historyDays * (part + 1) / historyPartCount);
            parts.push_back(std::make_unique<Later<History>>([&base, appID, first, next, day, part] {
                if (part + 1 == historyPartCount)
                    return History(base, appID, first, day);
                return History(base, appID, first, next.adding(-1), next,
                               part == 0 ? std::optional(day) : std::nullopt);
            }));
        }
        return parts;
    }
};

// Over the trackings alone: the trends' days before the history in two parts side by side, the day's
// result lists, the overview's own reads in their parts, the seal, the rivals; and the experiments'
// days before the history's, read alone (the history gives them the rest).
struct TrackingReads {
    using Tallies = TopTenDays::Tallies;

    TrackingReads(const PageAsk& ask, FirstReads& first)
        : ask(ask),
          first(first),
          firstBefore(TopTenDays::daysBefore(ask.day).first),
          lastBefore(TopTenDays::daysBefore(ask.day).second),
          before(laterIf<Tallies>(ask.wholePage,
                                  [this] {
                                      return TopTenDays::talliesBefore(
                                          this->ask.base, this->ask.app, this->ask.day,
                                          this->first.trackings.get(), firstBefore,
                                          middleBefore().adding(-1));
                                  })),
          beforeLater(laterIf<Tallies>(ask.wholePage,
                                       [this] {
                                           return TopTenDays::talliesBefore(
                                               this->ask.base, this->ask.app, this->ask.day,
                                               this->first.trackings.get(), middleBefore(), lastBefore);
                                       })),
          // Read once for the overview's competition figures and the rivals: those of every phrase
          // the app tracks, a superset of the rows', begun without waiting for the rows. In two
          // shares side by side: on a large account it is as long as a half of the history.
          listsEven([&ask] {
              return ResultLists::readTracked(ask.base, ask.day, ask.appID, {2, 0});
          }),
          listsOdd([&ask] {
              return ResultLists::readTracked(ask.base, ask.day, ask.appID, {2, 1});
          }),
          resultLists([this] {
              std::vector<ResultLists> parts;
              parts.push_back(listsEven.take());
              parts.push_back(listsOdd.take());
              return ResultLists::joined(std::move(parts));
          }),
          overviewParts(overviewPartsOf()),
          seal([this] {
              return Seal::read(this->ask.db, this->first.trackings.get(), this->ask.app, this->ask.day,
                                this->ask.now);
          }),
          rivals([this] {
              return TodayReads::rivalsOf(this->ask.base, this->first.trackings.get(), this->ask.app,
                                          this->ask.day, resultLists.get());
          }),
          // The day's lists are the largest read the page does not keep: let go once both walks
          // have them.
          listsRead([this] {
              for (size_t part = 0; part < overviewParts.size(); ++part)
                  if (Overview::readsParts[part] == Overview::ReadsPart::results)
                      overviewParts[part]->get();
              rivals.get();
              resultLists.drop();
              return true;
          }),
          experimentsEarlier(
              [&ask] { return Watchlist::experimentsEarlierFinals(ask.base, ask.app, ask.day, ask.from); }) {}

    const PageAsk& ask;
    FirstReads& first;
    const Day firstBefore;
    const Day lastBefore;
    std::optional<Later<Tallies>> before, beforeLater;
    Later<ResultLists> listsEven;
    Later<ResultLists> listsOdd;
    Later<ResultLists> resultLists;
    std::vector<std::unique_ptr<Later<Overview::Reads>>> overviewParts;
    Later<Seal::Reading> seal;
    Later<std::vector<Rival>> rivals;
    Later<bool> listsRead;
    Later<std::optional<History>> experimentsEarlier;

  private:
    // The two parts of the days before meet halfway through the days the app was measured on, which
    // may begin well after the span does: the same split for both parts, from the same rows.
    Day middleBefore() const {
        Day measuredFrom = firstBefore;
        bool any = false;
        for (const TrackingRow& row : first.trackings.get())
            if (row.app.id == ask.app.id && (!any || row.since < measuredFrom)) {
                measuredFrom = row.since;
                any = true;
            }
        const Day from = std::max(measuredFrom, firstBefore);
        if (lastBefore < from)
            return firstBefore.adding(static_cast<int64_t>(firstBefore.through(lastBefore).size() / 2));
        return from.adding(static_cast<int64_t>(from.through(lastBefore).size() / 2));
    }

    std::vector<std::unique_ptr<Later<Overview::Reads>>> overviewPartsOf() {
        std::vector<std::unique_ptr<Later<Overview::Reads>>> parts;
        for (const Overview::ReadsPart part : Overview::readsParts)
            parts.push_back(std::make_unique<Later<Overview::Reads>>([this, part] {
                if (part == Overview::ReadsPart::results)
                    return Overview::results(ask.base, ask.app, ask.day, first.trackings.get(),
                                             resultLists.get());
                return Overview::readPart(ask.base, ask.app, ask.day, first.trackings.get(), part);
            }));
        return parts;
    }
};

// Over the competitors alone, or nothing: the alerts and what hangs on them, the card and the rating
// chart of the whole page, and each competitor's finals on the days the overtakes look at (each
// competitor's read on its own, each kept in 16 bytes) with the phrases the competitors track.
struct CompetitorReads {
    CompetitorReads(const PageAsk& ask, FirstReads& first)
        : ask(ask),
          first(first),
          alerts([this] {
              return TodayReads::alertsOf(this->ask.base, this->ask.app, this->ask.day,
                                          this->first.competitors.get());
          }),
          measuredBefore([&ask] { return TodayReads::measuredBeforeOf(ask.base, ask.app, ask.day); }),
          followed([this] { return TodayReads::followedOf(this->ask.base, this->first.competitors.get()); }),
          rivalChanges([this] { return TodayReads::rivalChangesOf(this->ask.base, alerts.get()); }),
          card(laterIf<std::optional<CategoryChartsCard>>(
              ask.wholePage, [&ask] { return cardOrNothing(ask.base, ask.app, ask.day); })),
          rating(laterIf<std::optional<RatingChart>>(
              ask.wholePage,
              [this] {
                  return RatingChart::read(this->ask.base, this->ask.app, this->ask.day,
                                           [this] { return this->first.competitors.get(); });
              })),
          overtakeDays(Watchlist::overtakeDays(ask.day, SharedReads::moveWindow)),
          competitorMarks([this] {
              std::map<int64_t, std::unique_ptr<Later<KeptMarks>>> reads;
              for (const int64_t id : this->first.competitors.get())
                  if (id != this->ask.appID)
                      reads.emplace(id, std::make_unique<Later<KeptMarks>>([this, id] {
                                        KeptMarks marks(overtakeDays);
                                        TodayReadStore::forEachFinalMark(
                                            this->ask.base, id, overtakeDays,
                                            [&](const TodayReadStore::FinalMark& mark) { marks.add(mark); });
                                        return marks;
                                    }));
              return reads;
          }),
          // Read before the history is there.
          competitorPhrases([this] {
              std::vector<int64_t> ids;
              for (const int64_t id : this->first.competitors.get())
                  if (id != this->ask.appID)
                      ids.push_back(id);
              return TodayReadStore::trackedPhrases(this->ask.base, ids);
          }) {}

    const PageAsk& ask;
    FirstReads& first;
    Later<std::vector<Alert>> alerts;
    Later<bool> measuredBefore;
    Later<std::set<std::string>> followed;
    Later<std::map<std::string, std::vector<RivalChange>>> rivalChanges;
    std::optional<Later<std::optional<CategoryChartsCard>>> card;
    std::optional<Later<std::optional<RatingChart>>> rating;
    const std::vector<Day> overtakeDays;
    Later<std::map<int64_t, std::unique_ptr<Later<KeptMarks>>>> competitorMarks;
    Later<std::map<int64_t, std::set<int64_t>>> competitorPhrases;
};

// Over the trackings and the history: the cells and the moves, and with them the shared reads; over
// these, the experiments.
struct SharedStage {
    SharedStage(const PageAsk& ask, FirstReads& first, TrackingReads& overTrackings)
        : cells([&ask, &first] {
              const std::vector<TrackingRow>& rows = first.trackings.get();
              const History& held = first.history.get();
              return ReadModels::cells(held, rows, first.samples.get(), ask.app, ask.day);
          }),
          moves([&ask, &first] {
              const std::vector<TrackingRow>& rows = first.trackings.get();
              return Movers::top(first.history.get(), rows, ask.app, ask.day, SharedReads::moveWindow);
          }),
          shared([this, &ask, &first] {
              std::vector<TrackingRow> rows =
                  first.trackings.get();  // a copy: the reads above still use them
              first.history.get();
              std::vector<TrackedCell> cellRows = cells.take();
              std::vector<Move> moveRows = moves.take();
              const std::set<int64_t>& competing = first.competitors.get();
              return SharedReads(ask.app, ask.day, std::move(rows), first.history.take(), std::move(cellRows),
                                 std::move(moveRows), competing);
          }),
          experiments([this, &ask, &first, &overTrackings]() -> std::vector<ExperimentProgress> {
              const std::optional<History>& earlier = overTrackings.experimentsEarlier.get();
              if (!earlier)
                  return {};
              const SharedReads& over = shared.get();
              return Watchlist::experiments(ask.base, first.trackings.get(), ask.app, ask.day, *earlier,
                                            over.history, ask.from);
          }) {}

    Later<std::vector<TrackedCell>> cells;
    Later<std::vector<Move>> moves;
    Later<SharedReads> shared;
    Later<std::vector<ExperimentProgress>> experiments;
};

// Over the shared reads: the overtakes, and the page's three models (the today model beside the
// overtakes and the experiments, their lists added once they are there).
struct PageModels {
    using Tallies = TopTenDays::Tallies;

    PageModels(const PageAsk& ask, TrackingReads& overTrackings, CompetitorReads& overCompetitors,
               SharedStage& shared)
        : overtakes([&ask, &overCompetitors, &shared] {
              const SharedReads& over = shared.shared.get();
              const Watchlist::MarksRead marks = [&](int64_t competitorID, const std::vector<Day>& days,
                                                     const TodayReadStore::FinalMarkVisit& visit) {
                  const auto& read = overCompetitors.competitorMarks.get();
                  const auto found = read.find(competitorID);
                  if (found == read.end() || days != overCompetitors.overtakeDays) {
                      TodayReadStore::forEachFinalMark(ask.base, competitorID, days, visit);
                      return;
                  }
                  found->second->get().forEach(visit);
              };
              // Read over every competitor but the app: a superset of those the overtakes ask about.
              const Watchlist::PhrasesRead phrases = [&](const std::vector<int64_t>&) {
                  return overCompetitors.competitorPhrases.take();
              };
              return Watchlist::overtaken(ask.base, over.trackings, over.history, ask.app, ask.day,
                                          SharedReads::moveWindow, over.competitors, marks, phrases);
          }),
          todayOver([&ask, &overTrackings, &overCompetitors, &shared] {
              const SharedReads& over = shared.shared.get();
              return ReadModels::todayOverShared(over, overTrackings.seal.get().state,
                                                 overCompetitors.measuredBefore.get(), ask.calendar);
          }),
          today([this, &overTrackings, &overCompetitors, &shared] {
              TodayModel model = todayOver.take();
              TodayReads reads;
              reads.alerts = overCompetitors.alerts.get();
              reads.overtakes = overtakes.take();
              reads.experiments = shared.experiments.take();
              reads.rivals = overTrackings.rivals.take();
              reads.followed = overCompetitors.followed.take();
              reads.rivalChanges = overCompetitors.rivalChanges.take();
              ReadModels::addOwnLists(model, std::move(reads));
              return model;
          }),
          overview([&overTrackings, &shared] {
              const SharedReads& over = shared.shared.get();
              Overview::Reads reads;
              for (size_t part = 0; part < overTrackings.overviewParts.size(); ++part)
                  Overview::join(reads, overTrackings.overviewParts[part]->take(),
                                 Overview::readsParts[part]);
              return Overview::model(over, reads);
          }),
          days(laterIf<TopTenDays>(ask.wholePage, [&ask, &overTrackings, &shared] {
              const SharedReads& over = shared.shared.get();
              Tallies tallies = overTrackings.before->take();
              tallies.merge(overTrackings.beforeLater->take());
              return TopTenDays::read(ask.base, over, std::move(tallies));
          })) {}

    Later<std::vector<Overtake>> overtakes;
    Later<TodayModel> todayOver;
    Later<TodayModel> today;
    Later<OverviewModel> overview;
    std::optional<Later<TopTenDays>> days;
};

// The page, its parts taken in the order of the reads one after another (so that its error is the
// one that order meets first).
TodayPage taken(const PageAsk& ask, FirstReads& first, TrackingReads& overTrackings,
                CompetitorReads& overCompetitors, SharedStage& shared, PageModels& models) {
    TodayPage page{models.today.take(), models.overview.take()};
    page.turns = overTrackings.seal.get().turns;
    if (ask.wholePage) {
        page.card = overCompetitors.card->take();
        TopTenDays topTen = models.days->take();
        page.trends = OverviewTrends{ask.appID, std::move(topTen), overCompetitors.rating->take()};
    }
    // Every read over them is done.
    freeAside(std::make_pair(shared.shared.take(), first.trackings.take()));
    return page;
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
    const PageAsk ask{.db = db,
                      .base = *db,
                      .app = app,
                      .appID = *app.id,
                      .day = day,
                      .from = day.adding(-(SharedReads::historyDays - 1)),
                      .calendar = calendar,
                      .now = now,
                      .wholePage = wholePage};
    FirstReads first(ask);
    TrackingReads overTrackings(ask, first);
    CompetitorReads overCompetitors(ask, first);
    SharedStage shared(ask, first, overTrackings);
    PageModels models(ask, overTrackings, overCompetitors, shared);
    return taken(ask, first, overTrackings, overCompetitors, shared, models);
}

}  // namespace quorvel::ReadModels
