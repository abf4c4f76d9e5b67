#pragma once
// The window's sidebar, and the titles it shares with other pages.
#include <string>

namespace quorvel::Strings::Sidebar {

std::string addApp();
std::string findKeywords();
std::string proposeListing();
std::string settings();
std::string appearance();

}  // namespace quorvel::Strings::Sidebar
