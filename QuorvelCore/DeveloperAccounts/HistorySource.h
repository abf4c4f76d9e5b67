#pragma once
// Moved to Records/HistorySource.h; kept until the query files include it there.
#include "QuorvelCore/Records/HistorySource.h"
