#pragma once
// The tests' stand-in systemctl (tests/fixtures/systemd/systemctl), for a folder that goes first on
// PATH: the server and the model set up the agent's units at start, and it answers as systemd does.
// It keeps its state beside itself, so each folder gets its own copy.
#include <filesystem>

#include "support/FileText.h"
#include "support/Fixtures.h"

namespace quorvel::testing {

// Puts it in `folder` (made when missing); answers its path.
inline std::filesystem::path installSystemctl(const std::filesystem::path& folder) {
    const std::filesystem::path program = folder / "systemctl";
    testfiles::write(program, fixtures::handMade("systemd", "systemctl"));
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    return program;
}

}  // namespace quorvel::testing
