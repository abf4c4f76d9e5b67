#pragma once
// The copy and export table of the day's next steps.
#include <vector>

#include "QuorvelCore/NextSteps/NextStep.h"
#include "QuorvelCore/Records/Common/DataTable.h"
#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel::DataTables {

// One row per step, in the given order: app, store, countries, legend · title, evidence, edit.
DataTable nextSteps(const std::vector<NextStep>& steps, Day day);

// A step line as the table writes it: the first country's name and ": ", the week's daily values
// and " · " when it has a week, then its text.
std::string rendered(const StepLine& line);

}  // namespace quorvel::DataTables
