#pragma once
// Every content of the to-do page of one app, read from the to-do model at one moment of the main
// thread. Reads only; a fresh page for every request.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelModels/NextSteps/NextStepsModel.h"
#include "QuorvelModels/NextSteps/ToDoPage.h"

namespace quorvel::ToDoPageBuilder {

// `others` are the product's other apps in the presenter's order; `working` the steps whose
// tracking is being written now.
ToDoPage page(const NextStepsModel& model, const std::optional<TrackedApp>& app,
              const std::vector<TrackedApp>& others, const std::set<std::string>& working);

}  // namespace quorvel::ToDoPageBuilder
