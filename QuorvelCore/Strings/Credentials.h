#pragma once
// Kept for includers not yet moved to the three headers of the developer accounts' texts.
#include "QuorvelCore/Strings/Connect.h"      // IWYU pragma: export
#include "QuorvelCore/Strings/Connections.h"  // IWYU pragma: export
#include "QuorvelCore/Strings/PlayConsole.h"  // IWYU pragma: export
