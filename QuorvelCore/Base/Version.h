#pragma once
// The version every back-end program states: the version of the core library.
#include <string>

namespace quorvel::Quorvel {

inline constexpr const char* version = "0.1.18";

// "Keldra/<version> (<build>)": sent as User-Agent by the relay client and with webhook requests.
// Linux builds carry no bundle information, so the build name is always "release".
std::string userAgent();

}  // namespace quorvel::Quorvel
