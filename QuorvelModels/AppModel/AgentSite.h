#pragma once
// Where the agent's units are installed from: the build kind and the server's own executable (the
// agent program lies beside it). The live server takes currentBuildKind and /proc/self/exe; a test
// gives its own through the construction of the application model.
#include <filesystem>
#include <optional>

#include "QuorvelCore/Records/Runtime/BuildKind.h"

namespace quorvel {

struct AgentSite {
    BuildKind build = currentBuildKind;
    std::optional<std::filesystem::path> serverExecutable{};
};

}  // namespace quorvel
