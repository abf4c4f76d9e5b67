#pragma once
// The label of the command that checks for a newer version of the application.
#include <string>

namespace quorvel::Strings::Updates {

std::string checkForUpdates();

}  // namespace quorvel::Strings::Updates
