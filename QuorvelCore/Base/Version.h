#pragma once
// The version every back-end program states. Its one source is the project version in CMakeLists.txt;
// the page's package.json must say the same (a test checks it).
#include <string>

namespace quorvel::Quorvel {

extern const char* const version;

// "Keldra/<version> (<build>)": sent as User-Agent by the relay client and with webhook requests.
// Linux builds carry no bundle information, so the build name is always "release".
std::string userAgent();

}  // namespace quorvel::Quorvel
