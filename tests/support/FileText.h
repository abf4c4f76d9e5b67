#pragma once
// Whole files as text for tests: what a test reads back from a file the code wrote, and the files a
// test puts in place first.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quorvel::testfiles {

// The file's bytes; empty when it cannot be read.
inline std::string text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Writes the bytes to the file, making its folders first.
inline void write(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Writes a script that only its owner may read, write and run: a stand-in for a program.
inline void writeProgram(const std::filesystem::path& file, const std::string& script) {
    write(file, script);
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

// The text's lines, without their line ends.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

}  // namespace quorvel::testfiles
