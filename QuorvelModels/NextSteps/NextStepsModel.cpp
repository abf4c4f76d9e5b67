#include "QuorvelModels/NextSteps/NextStepsModel.h"

#include <exception>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Base/Random.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/NextSteps/NextSteps.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelModels/Shared/OffMainRead.h"

namespace quorvel {

DismissalStore DismissalStore::database(std::shared_ptr<QuorvelDatabase> db) {
    if (!db)
        return {[] { return std::optional<std::string>(); }, [](const std::string&) {}};
    return {[db] { return db->setting(NextStepDismissals::storageKey); },
            [db](const std::string& text) { db->setSetting(NextStepDismissals::storageKey, text); }};
}

DismissalStore DismissalStore::memory(std::optional<std::string> initial) {
    auto box = std::make_shared<std::optional<std::string>>(std::move(initial));
    return {[box] { return *box; }, [box](const std::string& text) { *box = text; }};
}

NextStepsModel::NextStepsModel(std::optional<Runtime> runtime, DismissalStore store)
    : dismissals(registrar, NextStepDismissals::decoded(store.read())),
      runtime_(std::move(runtime)),
      store_(std::move(store)) {}

Day NextStepsModel::day() const {
    if (const std::optional<NextStepsReport>& shown = report.get())
        return shown->day;
    return Day::of(now(), runtime_ ? runtime_->calendar : Calendar::current());
}

std::vector<NextStep> NextStepsModel::mine() const {
    const std::optional<NextStepsReport>& shown = report.get();
    if (!shown)
        return {};
    const std::optional<std::set<int64_t>> apps = scope();
    if (!apps)
        return shown->steps;
    std::vector<NextStep> kept;
    for (const NextStep& step : shown->steps)
        if (step.app.id && apps->contains(*step.app.id))
            kept.push_back(step);
    return kept;
}

std::vector<NextStep> NextStepsModel::open() const {
    const Day today = day();
    const NextStepDismissals& hidden = dismissals.get();
    std::vector<NextStep> kept;
    for (const NextStep& step : mine())
        if (!hidden.isHidden(step.id, today))
            kept.push_back(step);
    return kept;
}

std::vector<NextStep> NextStepsModel::visible(int64_t appID) const {
    const std::optional<NextStepsReport>& shown = report.get();
    if (!shown)
        return {};
    const Day today = day();
    const NextStepDismissals& hidden = dismissals.get();
    std::vector<NextStep> cards;
    for (const NextStep& step : shown->steps)
        if (step.app.id == appID && !hidden.isHidden(step.id, today))
            cards.push_back(step);
    return NextSteps::sorted(std::move(cards));
}

int64_t NextStepsModel::pageCount(std::optional<int64_t> appID) const {
    if (!appID || !report.get())
        return 0;
    return static_cast<int64_t>(visible(*appID).size());
}

MainTask<void> NextStepsModel::refresh() {
    if (!runtime_ || reading_)
        co_return;
    const Day today = Day::of(now(), runtime_->calendar);
    // Awaited work captures only pointers and references; the frame outlives the work.
    const QuorvelDatabase* db = runtime_->db.get();
    std::optional<std::string> mark = co_await offMain([db] {
        return orElse(
            "reading the data mark", [db] { return std::optional(db->dataMark()); },
            [](const std::exception_ptr&) { return std::optional<std::string>(); });
    });
    // An unreadable mark never matches an earlier key, so the report is computed again.
    const std::string key = (mark ? *mark : Random::uuid()) + "|" + today.string();
    if (readFrom_ == key)
        co_return;
    reading_ = true;
    const std::shared_ptr<const QuorvelDatabase> shared = runtime_->db;
    auto reading = readOffMain("next steps", [&shared, today] { return NextSteps::compute(shared, today); });
    Reading<NextStepsReport> computed;
    try {
        computed = co_await reading;
    } catch (const CancellationError&) {
        reading_ = false;
        throw;
    }
    reading_ = false;
    if (const auto* failure = std::get_if<std::exception_ptr>(&computed)) {
        problem = Strings::Notice::readFailed(Strings::Errors::plain(*failure));
        co_return;
    }
    report = std::move(std::get<NextStepsReport>(computed));
    readFrom_ = key;
    if (problem.untracked())
        problem = std::nullopt;
}

}  // namespace quorvel
