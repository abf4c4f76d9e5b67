#pragma once
// The application model's keyword-export import, for a request or a presenter that needs no more of
// the model.
#include <filesystem>
#include <optional>
#include <stop_token>

#include "QuorvelCore/Base/MainTaskFwd.h"
#include "QuorvelModels/AppModel/ActionOutcome.h"
#include "QuorvelModels/AppModel/AstroPreview.h"

namespace quorvel {

class AppModel;

// AppModel::cancelAstroImport().
void cancelAstroImportOf(AppModel& model);
// AppModel::astroPreview and astroOutcome, the reads recorded.
const std::optional<AstroPreview>& astroPreviewOf(const AppModel& model);
const std::optional<ActionOutcome>& astroOutcomeOf(const AppModel& model);
// AppModel::chooseAstroExport() and importAstro(); the caller keeps the model alive while they run.
MainTask<std::optional<ActionOutcome>> chooseAstroExportOf(AppModel& model, std::filesystem::path file);
MainTask<ActionOutcome> importAstroOf(AppModel& model);
// AppModel::astroReadStop(): stopped by the next cancelAstroImport().
std::stop_token astroReadStopOf(const AppModel& model);

}  // namespace quorvel
