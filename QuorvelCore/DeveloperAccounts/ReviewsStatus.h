#pragma once
// Moved to Records/ReviewsStatus.h; kept until the query files include it there.
#include "QuorvelCore/Records/ReviewsStatus.h"
