#pragma once
// The store history page's read and the application model's web-archive reading of its app, for the
// page's presenter, which needs no more of the model.
#include <optional>

#include "QuorvelCore/DeveloperAccounts/StoreHistoryModel.h"
#include "QuorvelModels/AppModel/ArchiveReading.h"

namespace quorvel {

class AppModel;

// AppModel::storeHistory(): the page's read while its app is on screen, the reads recorded.
std::optional<StoreHistoryModel> storeHistoryOf(const AppModel& model);
// AppModel::archiveReading and archiveOutcome, the reads recorded.
const std::optional<ArchiveReading>& archiveReadingOf(const AppModel& model);
const std::optional<AppOutcome>& archiveOutcomeOf(const AppModel& model);
// AppModel::readArchiveNow() and stopArchive().
void readArchiveNowOf(AppModel& model);
void stopArchiveOf(AppModel& model);

}  // namespace quorvel
