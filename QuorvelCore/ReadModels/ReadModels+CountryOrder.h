#pragma once
// Moved to Vocabulary/ReadModels+CountryOrder.h; kept until the query files include it there.
#include "QuorvelCore/Vocabulary/ReadModels+CountryOrder.h"
