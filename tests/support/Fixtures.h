#pragma once
// Reading test fixtures: the recorded store answers under tests/fixtures/stores/ (see its SOURCES.md)
// and the hand-made ones under tests/fixtures/.
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace quorvel::fixtures {

inline std::string fixtureAt(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << "missing fixture " << path;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

inline std::string storeFixture(const std::string& relativePath) {
    return fixtureAt(std::filesystem::path(quorvel::testpaths::storeFixtures()) / relativePath);
}

// A hand-made fixture: tests/fixtures/ followed by the given parts, e.g. handMade("plist", name).
template <typename... Parts>
std::string handMade(const Parts&... parts) {
    return fixtureAt((std::filesystem::path(quorvel::testpaths::fixtures()) / ... / parts));
}

}  // namespace quorvel::fixtures
