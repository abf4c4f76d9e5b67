#pragma once
// The application model's runtime, for a presenter that needs no more of the model.
#include <optional>

#include "QuorvelCore/Runtime/Runtime.h"

namespace quorvel {

class AppModel;

// AppModel::runtime(): none when the database could not be opened.
const std::optional<Runtime>& runtimeOf(const AppModel& model);

}  // namespace quorvel
