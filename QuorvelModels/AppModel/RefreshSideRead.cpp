#include "QuorvelModels/AppModel/RefreshSideRead.h"

#include <atomic>
#include <exception>
#include <latch>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/ReadModels/SwitcherFigures.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notice.h"

namespace quorvel {

namespace {

// The (app id, phrase id) pairs of the trackings, as the top tens count them.
std::set<std::pair<int64_t, int64_t>> trackedPairs(const TrackingKeys& trackings) {
    std::set<std::pair<int64_t, int64_t>> pairs;
    for (const TrackingKeys::Row& row : trackings.rows)
        pairs.emplace_hint(pairs.end(), row.appID, row.phraseID);
    return pairs;
}

// Counts a latch down once: when told, else when it goes, so that no waiter is left waiting.
class LatchRelease {
  public:
    explicit LatchRelease(std::latch& latch) : latch_(latch) {}
    LatchRelease(const LatchRelease&) = delete;
    LatchRelease& operator=(const LatchRelease&) = delete;
    ~LatchRelease() { release(); }
    void release() {
        if (!std::exchange(done_, true))
            latch_.count_down();
    }

  private:
    std::latch& latch_;
    bool done_ = false;
};

}  // namespace

// Shared by the handle and the read's thread. The group is made on the refresh's thread, under its
// context; what its child writes is read only after the latch or the join that follows it. The
// handle's side (pageOver, trackingsTaken) is the main thread's.
struct RefreshSideRead::State {
    std::latch trackingsRead{1};
    std::latch pageLoaded{1};
    LatchRelease pageOver{pageLoaded};
    std::optional<TrackingKeys> rows;  // none when they could not be read
    RefreshSideRead::Tracked tracked;
    bool trackingsOver = false;  // false while unread, or when the read was cancelled
    bool trackingsTaken = false;
    std::optional<RefreshSideRead::Standing> standing;
    std::atomic<bool> standingOver = false;  // set by the read's thread once `standing` is written
    TaskGroup group;

    void letPageGo() { pageOver.release(); }
    // The read's end, or its error.
    std::exception_ptr join() {
        try {
            group.wait();
            return nullptr;
        } catch (...) {
            return std::current_exception();
        }
    }
};

RefreshSideRead::RefreshSideRead(std::shared_ptr<const QuorvelDatabase> db, std::vector<Product> followed,
                                 Day shownOn, Day today)
    : state_(std::make_shared<State>()) {
    State* state = state_.get();  // the state outlives its group's child
    state->group.spawn([state, db = std::move(db), followed = std::move(followed), shownOn, today] {
        {
            const LatchRelease counted{state->trackingsRead};
            std::optional<std::string> failed;
            state->rows = orElse(
                "refreshing the followed apps", [&] { return std::optional(db->trackingKeys()); },
                [&failed](std::exception_ptr error) {
                    failed = Strings::Notice::readFailed(Strings::Errors::plain(error));
                    return std::optional<TrackingKeys>();
                });
            state->tracked.failed = std::move(failed);
            // Unread trackings count none.
            state->tracked.figures = figures(followed, state->rows ? *state->rows : TrackingKeys{});
            state->tracked.rows = state->rows ? static_cast<int64_t>(state->rows->rows.size()) : 0;
            state->trackingsOver = true;
        }
        state->pageLoaded.wait();
        Task::checkCancellation();
        const std::set<std::pair<int64_t, int64_t>> pairs =
            state->rows ? trackedPairs(*state->rows) : std::set<std::pair<int64_t, int64_t>>();
        // Below the page's priority: at a start it runs beside the page's first read, which the
        // window waits for, and the figures are set with the page's data only when read by then.
        state->standing = orElse(
            "reading the top tens and competitors",
            [&] {
                return atLowerPriority([&] {
                    std::map<int64_t, int64_t> counts = SwitcherFigures::topTen(*db, shownOn, pairs);
                    return std::optional(Standing{std::move(counts), AppCompetitors::read(*db, today)});
                });
            },
            [](std::exception_ptr) { return std::optional<Standing>(); });
        state->standingOver.store(true, std::memory_order_release);
    });
}

RefreshSideRead::~RefreshSideRead() {
    if (ended_ || !state_)
        return;
    cancel();
    // Joined on a thread of its own, which keeps the state until then.
    Task::detached([state = std::move(state_)] { (void)state->join(); });
}

MainTask<std::optional<RefreshSideRead::Tracked>> RefreshSideRead::trackings() {
    auto waiting = offMain([state = state_] { state->trackingsRead.wait(); });
    co_await waiting;
    if (!state_->trackingsOver || std::exchange(state_->trackingsTaken, true))
        co_return std::nullopt;
    co_return std::move(state_->tracked);
}

void RefreshSideRead::pageOver() {
    state_->letPageGo();
}

void RefreshSideRead::cancel() {
    state_->group.cancelAll();
    state_->letPageGo();
}

std::optional<RefreshSideRead::Standing> RefreshSideRead::standingIfRead() {
    if (!state_->standingOver.load(std::memory_order_acquire))
        return std::nullopt;
    // Taken once: what is left is none, for this and for ended().
    return std::exchange(state_->standing, std::nullopt);
}

MainTask<std::optional<RefreshSideRead::Standing>> RefreshSideRead::ended() {
    pageOver();
    // Set before the wait: the join is this wait's, even for a handle let go meanwhile.
    ended_ = true;
    // The trackings' rows, a large account's hundred thousand, let go there rather than on the main thread.
    auto joining = offMain([state = state_] {
        std::exception_ptr failed = state->join();
        state->rows.reset();
        return failed;
    });
    const std::exception_ptr failed = co_await joining;
    if (failed)
        std::rethrow_exception(failed);
    co_return std::move(state_->standing);
}

RefreshSideRead::Figures RefreshSideRead::figures(const std::vector<Product>& products,
                                                  const TrackingKeys& trackings) {
    Figures figures;
    // One pass over the trackings for every product: each row's key goes to the products its app is in.
    std::unordered_map<int64_t, std::vector<size_t>> productsOf;
    for (size_t index = 0; index < products.size(); ++index) {
        std::set<int64_t> ids;
        for (const TrackedApp& app : products[index].apps())
            if (app.id)
                ids.insert(*app.id);
        for (const int64_t id : ids)
            productsOf[id].push_back(index);
    }
    // A keyword is its market's key and its text: the markets' keys numbered once, the texts viewed
    // in the rows.
    std::vector<size_t> marketKeys;
    std::unordered_map<std::string, size_t> numbered;
    for (const Market& market : trackings.markets)
        marketKeys.push_back(numbered.try_emplace(market.key(), numbered.size()).first->second);
    using Key = std::pair<size_t, std::string_view>;
    struct KeyHash {
        size_t operator()(const Key& key) const noexcept {
            return std::hash<std::string_view>()(key.second) * 31 + key.first;
        }
    };
    std::vector<std::unordered_set<Key, KeyHash>> keys(products.size());
    for (const TrackingKeys::Row& row : trackings.rows) {
        auto found = productsOf.find(row.appID);
        if (found == productsOf.end())
            continue;
        const Key key{marketKeys[row.market], row.text};
        for (const size_t index : found->second)
            keys[index].insert(key);
    }
    for (size_t index = 0; index < products.size(); ++index)
        figures.productCounts[products[index].id] = static_cast<int64_t>(keys[index].size());
    for (const TrackingKeys::Row& row : trackings.rows) {
        ++figures.appCounts[row.appID];
        const Market& market = trackings.markets[row.market];
        figures.markets[row.appID].try_emplace(market.country, market);
    }
    return figures;
}

}  // namespace quorvel
