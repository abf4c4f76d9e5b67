#pragma once
// The window's toolbar and the outcomes of measuring now.
#include <string>
#include <string_view>

namespace quorvel::Strings::Toolbar {

std::string copyTable();
std::string saveForSpreadsheets();
// "Export" (a C++ keyword, hence the name).
std::string exportButton();
std::string exportHelp();
std::string measuring();
std::string measureNow();
std::string measuringInBackground();
std::string alreadyMeasuring();
std::string measuredOffline();
std::string measureFailed(std::string_view error);
std::string measureHelp();
std::string exportHistory();
std::string notTracked(std::string_view store);

}  // namespace quorvel::Strings::Toolbar
