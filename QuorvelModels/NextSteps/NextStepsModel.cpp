#include "QuorvelModels/NextSteps/NextStepsModel.h"

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"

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

}  // namespace quorvel
