#pragma once
// Texts of the tables the user copies or saves: column headings shared by several tables.
#include <string>

namespace quorvel::Strings::Export {

// The heading of a day column.
std::string day();

}  // namespace quorvel::Strings::Export
