#pragma once
// Moved to Records/SearchPage.h; kept until the query files include it there.
#include "QuorvelCore/Records/SearchPage.h"
