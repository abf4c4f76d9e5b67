#pragma once
// The application model's keyword-export import, for a request or a presenter that needs no more of
// the model.
#include <optional>

#include "QuorvelModels/AppModel/ActionOutcome.h"
#include "QuorvelModels/AppModel/AstroPreview.h"

namespace quorvel {

class AppModel;

// AppModel::cancelAstroImport().
void cancelAstroImportOf(AppModel& model);
// AppModel::astroPreview and astroOutcome, the reads recorded.
const std::optional<AstroPreview>& astroPreviewOf(const AppModel& model);
const std::optional<ActionOutcome>& astroOutcomeOf(const AppModel& model);

}  // namespace quorvel
