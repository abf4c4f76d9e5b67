#pragma once
// The page reads of AppModel::today(), overview() and competitors() where they are kept, for a
// presenter that walks thousands of their rows, or a check that only needs to know there is one,
// and must not copy them first. The same rule and the same recorded reads; the pointer holds until
// the read is next replaced.
#include "QuorvelCore/Competitors/MeasuredCompetitors.h"
#include "QuorvelCore/ReadModels/OverviewModel.h"
#include "QuorvelCore/ReadModels/TodayModel.h"

namespace quorvel {

class AppModel;

namespace ReadsInPlace {

const TodayModel* today(const AppModel& model);
const OverviewModel* overview(const AppModel& model);
const MeasuredCompetitors* competitors(const AppModel& model);

}  // namespace ReadsInPlace

}  // namespace quorvel
