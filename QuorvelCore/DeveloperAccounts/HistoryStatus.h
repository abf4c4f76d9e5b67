#pragma once
// Moved to Records/HistoryStatus.h; kept until the query files include it there.
#include "QuorvelCore/Records/HistoryStatus.h"
