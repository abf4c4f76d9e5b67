#pragma once
// What the to-do page's steps do beyond the to-do model: the trackings a step proposes written and
// removed, the proposer opened on a step's drafted change, a step's keyword page opened. The to-do
// model reaches the database only through the StepWrites made here.
#include <cstdint>
#include <optional>

#include "QuorvelCore/NextSteps/NextStep.h"
#include "QuorvelModels/AppModel/ActionOutcome.h"
#include "QuorvelModels/AppModel/Product.h"
#include "QuorvelModels/NextSteps/NextStepsModel.h"

namespace quorvel {
class AppModel;
}  // namespace quorvel

namespace quorvel::StepActions {

// The first product holding an app with the app's id; all four of a product's apps are compared.
std::optional<Product> productOf(const AppModel& model, const TrackedApp& app);
// Hands the step's first draft to the proposer, makes its product and store current and opens the
// proposer on the step's app; nothing without a draft or a product.
void prepare(AppModel& model, const NextStep& step);
// The phrase's keyword page on the app's product, returning to that product's today page.
void openKeyword(AppModel& model, int64_t phraseID, const TrackedApp& app);
// Puts the step aside, ended once that is stored: none, or the failure's text (NextStepsModel::notNowStored).
MainTask<std::optional<std::string>> notNow(AppModel& model, NextStep step);
// A card: the to-do model keeps it in place, folds it and sets the undo notice; a failure is shown.
void trackCard(AppModel& model, const NextStep& step);
// A row: written while the row shows it is working, then marked tracked; a second call meanwhile
// writes nothing.
MainTask<void> track(AppModel& model, NextStep step);
// Each target of the step in order, stopping at the first that fails; none without targets.
MainTask<std::optional<ActionOutcome>> writeTrack(AppModel& model, NextStep step);
void undoToDo(AppModel& model);
// The model's writes, holding the application model weakly.
StepWrites stepWrites(AppModel& model);
// Removes the app's trackings of the step's targets made since yesterday, off the main thread.
MainTask<ActionOutcome> untrack(AppModel& model, NextStep step);

}  // namespace quorvel::StepActions
