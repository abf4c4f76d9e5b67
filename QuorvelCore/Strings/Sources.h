#pragma once
// The display names of the App Store sources that the host alerts name.
#include <string>

namespace quorvel::Strings::Sources {

// "The App Store page" / "La page App Store".
std::string appStorePage();
// "The iTunes API" / "L'API iTunes".
std::string iTunesAPI();

}  // namespace quorvel::Strings::Sources
