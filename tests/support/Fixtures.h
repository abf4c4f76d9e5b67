#pragma once
// Reading the recorded store answers under tests/fixtures/stores/ (see its SOURCES.md).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace quorvel::fixtures {

inline std::string storeFixture(const std::string& relativePath) {
    std::filesystem::path path = std::filesystem::path(KELDRA_STORE_FIXTURES) / relativePath;
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << "missing fixture " << path;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

}  // namespace quorvel::fixtures
