#pragma once
// Moved to Records/Alert.h; kept until the query files include it there.
#include "QuorvelCore/Records/Alert.h"
