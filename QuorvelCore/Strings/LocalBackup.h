#pragma once
// Kept for includers not yet moved to the one Health header.
#include "QuorvelCore/Strings/Health.h"  // IWYU pragma: export
