#pragma once
// The to-do page's model: the last advice report, the user's dismissals of single steps and the
// step lists derived from them. One per server process, on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/Observation.h"
#include "QuorvelCore/ReadModels/NextStepDismissals.h"
#include "QuorvelCore/ReadModels/NextStepsReport.h"
#include "QuorvelCore/Runtime/Runtime.h"

namespace quorvel {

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

class NextStepsModel {
  public:
    // The apps the page is limited to; none for every app.
    using Scope = std::function<std::optional<std::set<int64_t>>()>;

    NextStepsModel(std::optional<Runtime> runtime, DismissalStore store);
    NextStepsModel(const NextStepsModel&) = delete;
    NextStepsModel& operator=(const NextStepsModel&) = delete;

    ObservationRegistrar registrar;
    Observed<std::optional<NextStepsReport>> report{registrar, std::nullopt};
    Observed<NextStepDismissals> dismissals;
    // The failure text of the last computation.
    Observed<std::optional<std::string>> problem{registrar, std::nullopt};
    Scope scope = [] { return std::optional<std::set<int64_t>>(); };

    // The day the lists are judged on: the report's, else today in the runtime's calendar.
    Day day() const;
    // The report's steps within the scope, in the report's order.
    std::vector<NextStep> mine() const;
    // Those not hidden by a dismissal on day().
    std::vector<NextStep> open() const;
    int64_t count() const { return static_cast<int64_t>(open().size()); }
    // The cards of one app: the report's steps of that app (whatever the scope) not hidden on day(),
    // in the engine's order.
    std::vector<NextStep> visible(int64_t appID) const;
    // The sidebar badge: how many cards the app has; 0 without an app or a report.
    int64_t pageCount(std::optional<int64_t> appID) const;

    const DismissalStore& store() const { return store_; }

    // Computes today's report off the main thread and installs it, unless neither the measured data
    // nor the day changed since the last computation that succeeded, or one is under way. A failure
    // is kept in `problem` and the report kept. Nothing without a runtime.
    MainTask<void> refresh();
    // The key of the last successful computation: the database's data mark, "|", the day.
    const std::optional<std::string>& readFrom() const { return readFrom_; }

  private:
    std::optional<Runtime> runtime_;
    DismissalStore store_;
    std::optional<std::string> readFrom_;
    bool reading_ = false;
};

}  // namespace quorvel
