#pragma once
// Moved to Records/Popularity.h; kept until the query files include it there.
#include "QuorvelCore/Records/Popularity.h"
