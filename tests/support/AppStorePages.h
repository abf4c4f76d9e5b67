#pragma once
// App Store web pages made by hand: the smallest page that carries a given data script.
#include <string>
#include <string_view>

namespace quorvel::testing {

// The opening tag of the script that holds an App Store web page's data.
inline constexpr std::string_view appStoreDataMarker =
    R"(<script type="application/json" id="serialized-server-data">)";

// A page whose data script holds the given text.
inline std::string appStorePageWith(std::string_view script) {
    return "<html><head><title>x</title>" + std::string(appStoreDataMarker) + std::string(script) +
           "</script></head></html>";
}

}  // namespace quorvel::testing
