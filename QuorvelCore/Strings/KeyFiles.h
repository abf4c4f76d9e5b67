#pragma once
// Why a key the user gave on the settings page was not kept: a key file not read, Apple Ads
// credentials not whole.
#include <string>
#include <string_view>

namespace quorvel::Strings::KeyFiles {

std::string notAbsolute();
std::string notAFile();
std::string tooBig();
std::string unreadable(std::string_view reason);
std::string adsIncomplete();
std::string adsUnreadableKey();

}  // namespace quorvel::Strings::KeyFiles
