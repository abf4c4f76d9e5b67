#pragma once
// A table the user can copy or save as a spreadsheet: its title, header cells and rows of cells. The
// screens' export tables fill it with final display texts; the copy and export actions write it.
// Rows need not have as many cells as there are columns; nothing pads or cuts them.
#include <string>
#include <vector>

namespace quorvel {

struct DataTable {
    std::string name{};  // the title, its parts joined with " · "
    std::vector<std::string> columns{};
    std::vector<std::vector<std::string>> rows{};

    bool operator==(const DataTable&) const = default;
};

}  // namespace quorvel
