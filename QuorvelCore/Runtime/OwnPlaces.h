#pragma once
// The places whose files are the programs' own: no export the user saves may go into them or replace
// one of their files (checkExportTarget).
#include <filesystem>
#include <vector>

#include "QuorvelCore/Records/Runtime/DataPaths.h"

namespace quorvel {

// The data folder of `paths`; the usual data folder as well when `paths` is a copy (the secret store
// lies there whatever the copy); the preferences' folder, with the secret store's key; the secrets
// folder; and the launch agent's two unit files. Computed anew on each call; never fails.
std::vector<std::filesystem::path> ownPlaces(const DataPaths& paths);

}  // namespace quorvel
