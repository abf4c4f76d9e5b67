#pragma once
// The application model's runtime, for a presenter that needs no more of the model.
#include <optional>

#include "QuorvelCore/Runtime/Runtime.h"

namespace quorvel {

class AppModel;

// AppModel::runtime(): none when the database could not be opened.
const std::optional<Runtime>& runtimeOf(const AppModel& model);
// The instant now on the runtime's clock (Runtime::now), the system's without a runtime.
Instant nowOf(const AppModel& model);

}  // namespace quorvel
