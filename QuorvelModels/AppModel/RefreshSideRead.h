#pragma once
// The refresh's read beside the page's: the trackings with their figures first, then, once the page's
// load is over (pageOver), the top tens and competitors over them. No page's read uses them, only what
// the views show beside it, so the page waits for none of them; and beside the page's load they would
// take the cores its reads need, hence the second half's wait. A start, whose page is not drawn yet,
// lets it begin at once instead, so that its figures are set with the page's data (standingIfRead).
//
// The read runs on a thread of its own, a child of the refresh's task (cancelled with it), and shares
// its state with that thread: the main thread never waits for it. Its two ends are awaited off the
// main thread (trackings, ended); a read let go before its end is cancelled, let past its wait, and
// left to end on a thread of its own.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/MainTaskFwd.h"
#include "QuorvelCore/Competitors/AppCompetitors.h"
#include "QuorvelCore/Database/TrackingKeys.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelModels/AppModel/Product.h"

namespace quorvel {

class QuorvelDatabase;

class RefreshSideRead {
  public:
    // What the refresh keeps of the trackings: a keyword counts once per market, so iPhone and iPad,
    // or two countries, count apart.
    struct Figures {
        std::map<std::string, int64_t> productCounts;
        std::map<int64_t, int64_t> appCounts;
        std::map<int64_t, std::map<std::string, Market>> markets;
    };
    // What the refresh takes of the trackings' half; the rows themselves stay for the second.
    struct Tracked {
        std::optional<std::string> failed;  // the problem's text when they could not be read
        Figures figures;                    // of no trackings then
        int64_t rows = 0;
    };
    struct Standing {
        std::map<int64_t, int64_t> topTens;
        AppCompetitors competitors;
    };

    // Starts the read of `followed`'s trackings, the top tens of the day `shownOn` and the competitors
    // of `today`, under a child of the calling task's context. Main thread.
    RefreshSideRead(std::shared_ptr<const QuorvelDatabase> db, std::vector<Product> followed, Day shownOn,
                    Day today);
    // Cancels a read not yet ended and lets it end alone; never waits for it.
    ~RefreshSideRead();
    RefreshSideRead(const RefreshSideRead&) = delete;
    RefreshSideRead& operator=(const RefreshSideRead&) = delete;

    // The trackings' half, waited for off the main thread; none once taken, or when cancelled
    // before it ended.
    MainTask<std::optional<Tracked>> trackings();
    // Lets the second half begin: the page's load is over. Again, it does nothing.
    void pageOver();
    // Cancels the read and lets the second half begin, to end at once.
    void cancel();
    // The top tens and competitors when their read is over by now, without waiting: none while it
    // runs, when it failed, or once taken (ended then gives none). Main thread.
    std::optional<Standing> standingIfRead();
    // Lets the second half begin and waits off the main thread for the end: the top tens and
    // competitors, or none when their read failed. Throws what ended the read otherwise (its
    // cancellation among them).
    MainTask<std::optional<Standing>> ended();

    // The figures of the trackings for the products.
    static Figures figures(const std::vector<Product>& products, const TrackingKeys& trackings);

  private:
    struct State;
    std::shared_ptr<State> state_;
    bool ended_ = false;  // its end awaited, or being awaited
};

}  // namespace quorvel
