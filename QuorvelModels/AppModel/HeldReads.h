#pragma once
// The page reads the screen models hold, each with what it was read over: the page, its app, the
// day, the days the keyword page charts (for a read that depends on them), the changes the timed
// refresh found in the files other programs write (AppModel::outsideFilesMoves), the data
// generation, a number that moves at each commit to the file (a DataVersion of its own, apart from
// the refresh's), and the instant from which the clock alone makes the read another (the today
// page's seal of a run still going turns to stopped). A page shown again over the same things,
// before that instant, is not read again. The generation is asked off the main thread (one query of
// the data version); the records are the main thread's.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelModels/AppModel/Page.h"

namespace quorvel {

class DataVersion;
class QuorvelDatabase;
class ScreenModel;

class HeldReads {
  public:
    explicit HeldReads(std::shared_ptr<const QuorvelDatabase> db);
    ~HeldReads();
    HeldReads(const HeldReads&) = delete;
    HeldReads& operator=(const HeldReads&) = delete;

    // The generation now: a new one when the file took a commit since the last ask, at the first ask,
    // when the version cannot be read, and at every ask over a database in memory, which keeps no
    // version. Off the main thread; safe from any thread.
    int64_t generation();

    // What a page read was read over.
    struct Over {
        Page page;
        int64_t appID = 0;  // 0 for a page read for no app
        Day day;
        int64_t keywordDays = 0;
        int64_t outsideMoves = 0;
        int64_t generation = 0;
        // The first instant at which the read is another by the clock alone (ScreenModel::turns);
        // known once it is read, the latest instant for a read the clock moves nothing of.
        Instant turns = Instant::max();
        bool operator==(const Over&) const = default;

        // A read held over this shows again over `now` at the instant `at`: the key the same whole
        // but for the page and the turn, the page one that `screen` shows again from the page read
        // for, and `at` before the turn. A member added to the key counts here through the
        // equality, with no edit.
        bool showsAgainOver(const Over& now, Instant at, const ScreenModel& screen) const;
    };
    // The read `screen` holds now, over `over`.
    void hold(const ScreenModel* screen, Over over);
    // The screen holds no read to show again.
    void forget(const ScreenModel* screen);
    // What the read `screen` holds was read over; null when it holds none.
    const Over* heldBy(const ScreenModel* screen) const;

  private:
    std::mutex lock_;
    std::unique_ptr<DataVersion> version_;
    int64_t generation_ = 0;
    std::map<const ScreenModel*, Over> held_;
};

}  // namespace quorvel
