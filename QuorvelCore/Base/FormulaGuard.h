#pragma once
// Which cells a spreadsheet would run as a formula: those opening with a formula starter after any
// invisible lead, and those opening with an invisible scalar other than a space. The writers put an
// apostrophe in front of them.
#include <string_view>

namespace quorvel::FormulaGuard {

// White_Space, or general category control, format, line separator or paragraph separator.
bool isInvisible(char32_t scalar);

// "=+-@" and their fullwidth and small forms, the eleven formula starters.
bool isFormulaStarter(char32_t scalar);

bool needsMark(std::string_view cell);

}  // namespace quorvel::FormulaGuard
