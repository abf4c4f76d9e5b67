#pragma once
// Moved to Records/ListingSnapshot.h; kept until the query files include it there.
#include "QuorvelCore/Records/ListingSnapshot.h"
