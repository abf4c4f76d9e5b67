#pragma once
// Texts of the window's sidebar and the titles it shares with other pages.
#include <string>

namespace quorvel::Strings::Sidebar {

std::string proposeListing();
std::string settings();

// The app switcher's add-an-app action: the same text as Apps::addApp.
std::string addApp();

}  // namespace quorvel::Strings::Sidebar
