#pragma once
// The application model's keyword-export import, for a request that needs no more of the model.

namespace quorvel {

class AppModel;

// AppModel::cancelAstroImport().
void cancelAstroImportOf(AppModel& model);

}  // namespace quorvel
