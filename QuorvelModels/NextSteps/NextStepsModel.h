#pragma once
// The to-do page's model: the last advice report, the user's dismissals of single steps, the step
// lists derived from them, and the cards that fold away or come back after the user acted on them.
// One per server process, on the main thread.
#include <chrono>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/Observation.h"
#include "QuorvelCore/NextSteps/NextStepsReport.h"
#include "QuorvelCore/ReadModels/NextStepDismissals.h"
#include "QuorvelCore/Records/Common/DataTable.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelModels/AppModel/ActionOutcome.h"
#include "QuorvelModels/NextSteps/ToDoEmpty.h"

namespace quorvel {

class DataVersion;

// Where the encoded dismissals are kept.
struct DismissalStore {
    std::function<std::optional<std::string>()> read;
    std::function<void(const std::string&)> write;

    // The database setting NextStepDismissals::storageKey, which the agent's e-mails read too;
    // without a database nothing is read and nothing kept.
    static DismissalStore database(std::shared_ptr<QuorvelDatabase> db);
    // A text kept in memory, shared by both functions.
    static DismissalStore memory(std::optional<std::string> initial = std::nullopt);
};

// The two writes the to-do model asks of the application model: the trackings a step proposes, and
// their removal. `track` answers none when there was nothing to write.
struct StepWrites {
    std::function<MainTask<std::optional<ActionOutcome>>(NextStep)> track;
    std::function<MainTask<ActionOutcome>(NextStep)> untrack;
};

class NextStepsModel {
  public:
    // The apps the page is limited to; none for every app.
    using Scope = std::function<std::optional<std::set<int64_t>>()>;
    // How a fold or a notice waits out its time; none waits on the main queue's own clock.
    using Pause = std::function<MainTask<void>(MainQueue::Duration)>;

    // Why a card left the page.
    enum class Why { track, notNow };
    // A card leaving or gone; `serial` tells it from a later departure of the same step.
    struct Departure {
        NextStep step;
        Why why = Why::track;
        bool folded = false;
        int64_t serial = 0;
        bool operator==(const Departure&) const = default;
    };
    // A card drawn again while its tracking is undone; settled once the removal succeeded.
    struct Return {
        NextStep step;
        bool settled = false;
        bool operator==(const Return&) const = default;
    };
    // The one undo notice.
    struct Undoable {
        std::string id;
        std::optional<int64_t> appID;
        std::string text;
        int64_t serial = 0;
        bool operator==(const Undoable&) const = default;
    };

    // How long a tracked card stays in place after the press, and how long an undo notice stays.
    static constexpr std::chrono::milliseconds foldDelay{900};
    static constexpr std::chrono::seconds noticeDelay{6};

    // A model whose kept dismissals are read by readKept(), not here: it is made on the main thread.
    NextStepsModel(std::optional<Runtime> runtime, DismissalStore store);
    // A model without a runtime showing this report; refresh() does nothing on it.
    NextStepsModel(NextStepsReport preview, NextStepDismissals dismissals, DismissalStore store);
    ~NextStepsModel();
    NextStepsModel(const NextStepsModel&) = delete;
    NextStepsModel& operator=(const NextStepsModel&) = delete;

    ObservationRegistrar registrar;
    Observed<std::optional<NextStepsReport>> report{registrar, std::nullopt};
    Observed<NextStepDismissals> dismissals;
    // The failure text of the last computation.
    Observed<std::optional<std::string>> problem{registrar, std::nullopt};
    // The user asked for every open step; never set back.
    Observed<bool> showsAll{registrar, false};
    // Steps whose keyword the user tracked from the page.
    Observed<std::set<std::string>> tracked{registrar, {}};
    Observed<std::map<std::string, Departure>> departures{registrar, {}};
    Observed<std::map<std::string, Return>> returning{registrar, {}};
    Observed<std::optional<Undoable>> undoable{registrar, std::nullopt};
    // Change rows whose detail is open.
    Observed<std::set<std::string>> expanded{registrar, {}};
    // Better-keyword card id to the country the user picked on it.
    Observed<std::map<std::string, std::string>> chosen{registrar, {}};
    Scope scope = [] { return std::optional<std::set<int64_t>>(); };
    Pause pause;

    // --- Step lists, computed afresh at every read.
    // The day the lists are judged on: the report's, else today in the runtime's calendar.
    Day day() const;
    // The report's steps within the scope, in the report's order.
    std::vector<NextStep> mine() const;
    // Those not hidden by a dismissal on day(), and those hidden.
    std::vector<NextStep> open() const;
    std::vector<NextStep> hidden() const;
    int64_t count() const { return static_cast<int64_t>(open().size()); }
    // open(), cut to its first NextSteps::shownFirst unless the user asked for all.
    std::vector<NextStep> shown() const;
    // The earliest day a hidden step comes back.
    std::optional<Day> firstBack() const;
    // The copy and export table of the open steps; none without a report.
    std::optional<DataTable> table() const;
    // Whether table() gives one: whether there is a report, the only read that tells it.
    bool offersTable() const { return report.get().has_value(); }
    // The cards of one app as the page draws them: the report's steps of that app (whatever the
    // scope) not hidden on day(), the cards coming back, the cards still leaving, less the folded
    // ones, in the engine's order.
    std::vector<NextStep> visible(int64_t appID) const;
    // Steps whose card is leaving after a track press and has not folded yet.
    std::set<std::string> leaving() const;
    // The sidebar badge: the app's visible cards that are not leaving; 0 without an app or a report.
    int64_t pageCount(std::optional<int64_t> appID) const;
    // The page's texts for an app without a card.
    static ToDoEmpty empty(const NextStepsReport& report);

    const DismissalStore& store() const { return store_; }

    // Reads the kept dismissals off the main thread, once, and lays them under those the user made
    // since: a step dismissed or brought back meanwhile keeps what the user did. Until then nothing
    // is written, so a dismissal made early never overwrites the kept ones. A failed read is kept in
    // `problem` and tried again at the next call.
    MainTask<void> readKept();
    // Computes today's report off the main thread and installs it, unless neither the measured data
    // nor the day changed since the last computation that succeeded, or one is under way. A failure
    // is kept in `problem` and the report kept. Nothing without a runtime. The kept dismissals are
    // read first.
    MainTask<void> refresh();
    // Whether a refresh is computing the report, and a call for when it has ended, however it
    // ended (at once when none is under way).
    bool computing() const { return reading_; }
    void afterComputing(std::function<void()> then);
    // The key of the last successful computation: the database's data mark, "|", the day; none
    // after the first report on a file, whose key is read only once a commit came after it, and
    // when a commit came while a report whose key was read after it was computed.
    const std::optional<std::string>& readFrom() const { return readFrom_; }
    // Installs a new report: the cards coming back that it lists or that settled are dropped.
    void install(NextStepsReport next);
    // Drops the folded departures that no longer serve.
    void prune();

    // --- Folding, undo and choices.
    // Keeps the card in place for `foldAfter`, then folds it; writes the step's trackings meanwhile.
    // A write that fails or answers nothing brings the card back; one that succeeds sets the notice.
    // A second press while the card is leaving answers none and writes nothing.
    MainTask<std::optional<ActionOutcome>> track(NextStep step, StepWrites writes,
                                                 MainQueue::Duration foldAfter);
    // Reverts the action of the standing notice: a dismissal is restored, a tracking removed.
    MainTask<std::optional<ActionOutcome>> undo(StepWrites writes);
    // Hides the card at once and dismisses its step for 14 days; the dismissals are written after.
    void notNow(const NextStep& step);
    // notNow(), ended once the dismissals holding it are stored (the kept ones read first when they
    // were not): none, or the failure's text, after which the step is no longer dismissed, its card is
    // back and its notice gone, unless the user acted on the step again meanwhile.
    MainTask<std::optional<std::string>> notNowStored(NextStep step);
    void dismiss(const NextStep& step);
    void markTracked(const NextStep& step);
    // Brings back the hidden steps of one app (none: the steps whose app has no id), or of all.
    void showHiddenAgain(std::optional<int64_t> appID);
    void showHiddenAgain();
    void toggle(const std::string& rowID);
    void choose(const std::string& country, const std::string& cardID);
    // Folds the departure of the step at once, whichever press recorded it.
    void fold(const std::string& id);

  private:
    class Stored;

    // The computation of refresh(), with reading_ set: none when the key of the last one still
    // holds.
    MainTask<void> computeUnlessRead();

    void fold(const std::string& id, int64_t press);
    void say(const std::string& id, std::optional<int64_t> appID, std::string text);
    void bringBack(const std::vector<std::string>& ids);
    // Records that the user changed these steps' dismissals, and writes them.
    void changed(const std::vector<std::string>& ids);
    // Writes the dismissals off the main thread, one write after another, the latest last; a failed
    // write is kept in `problem`. Off a serving queue the write is made at once.
    void keepDismissals();
    // Ends the waits for the changes up to `upTo`: stored, or not with the failure's text.
    void settle(int64_t upTo, const std::optional<std::string>& failure);
    static MainTask<void> keeping(std::weak_ptr<NextStepsModel*> life);
    MainTask<void> wait(MainQueue::Duration delay) const;
    static MainTask<void> foldLater(std::weak_ptr<NextStepsModel*> life, std::string id, int64_t press,
                                    MainQueue::Duration delay);
    static MainTask<void> clearLater(std::weak_ptr<NextStepsModel*> life, int64_t serial);

    std::optional<Runtime> runtime_;
    DismissalStore store_;
    std::optional<std::string> readFrom_;
    // The first report on a file, computed without its key: the data version taken before it and
    // its day. It stands while no commit came since, that day, without reading the mark; the first
    // refresh after a commit reads it again.
    struct Unkeyed {
        std::shared_ptr<DataVersion> version;
        Day day;
    };
    std::optional<Unkeyed> unkeyed_;
    bool computed_ = false;  // a report was computed in this model's life
    bool reading_ = false;
    std::vector<std::function<void()>> afterComputing_;
    // Whether the kept dismissals were read, or are being read.
    bool readKept_ = true;
    bool readingKept_ = false;
    // The steps whose dismissal the user changed before the kept dismissals were read.
    std::set<std::string> touched_;
    // The dismissals changed since the last write began, and whether keeping() is writing.
    bool unsaved_ = false;
    bool keepingNow_ = false;
    // Each change of the dismissals counts one; the count of the last change stored, and of the last
    // one whose write (or the read before it) failed, with the failure's text.
    int64_t changes_ = 0;
    int64_t written_ = 0;
    int64_t failedUpTo_ = 0;
    std::string failure_;
    // The notNowStored() calls waiting for their change to be stored, and the steps they put aside
    // with the change that last touched each: a later change of the step is the user's to keep.
    std::vector<Stored*> waiters_;
    std::map<std::string, int64_t> puttingAside_;
    int64_t serial_ = 0;
    // Timers hold this weakly: a timer that fires after the model is gone does nothing.
    std::shared_ptr<NextStepsModel*> life_;
};

}  // namespace quorvel
