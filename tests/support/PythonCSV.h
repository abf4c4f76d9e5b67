#pragma once
// Reads a CSV file back with Python's csv module, so the files we write are checked against a reader
// that is not ours. Answers none when python3 is not on the machine.
#include <stdio.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace quorvel::testfiles {

// The rows as Python's csv.reader sees them, with the given delimiter; a byte order mark is dropped.
inline std::optional<std::vector<std::vector<std::string>>> pythonCSVRows(const std::filesystem::path& file,
                                                                          char delimiter = ',') {
    if (std::system("command -v python3 >/dev/null 2>&1") != 0)
        return std::nullopt;
    const std::string command = std::string(
                                    "python3 -c 'import csv,json,sys\n"
                                    "with open(sys.argv[1], newline=\"\", encoding=\"utf-8-sig\") as f:\n"
                                    "    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[2]))))' ") +
                                "'" + file.string() + "' '" + std::string(1, delimiter) + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    if (::pclose(pipe) != 0)
        return std::nullopt;
    return nlohmann::json::parse(out).get<std::vector<std::vector<std::string>>>();
}

}  // namespace quorvel::testfiles
