#pragma once
// The schema migrations of the database, in the order they were released.
#include "QuorvelCore/Database/Migrator.h"

namespace quorvel::Migrations {

// A new migrator with every migration registered, from "v1" to "serp-day-entries-v1". A new migration
// is added at the end under a new identifier; a released one is never edited.
Migrator migrator();

}  // namespace quorvel::Migrations
