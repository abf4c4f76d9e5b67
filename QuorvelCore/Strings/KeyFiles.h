#pragma once
// Why a key file the user chose on the settings page was not read.
#include <string>
#include <string_view>

namespace quorvel::Strings::KeyFiles {

std::string notAbsolute();
std::string notAFile();
std::string tooBig();
std::string unreadable(std::string_view reason);

}  // namespace quorvel::Strings::KeyFiles
