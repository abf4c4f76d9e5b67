/*
 * Decides from the forcing variable first, and only when that does not say yes from the names in
 * the device folder.
 */
#include "desktop/SoftwareRendering.h"

#include <glib.h>
#include <array>
#include <string_view>
#include <system_error>

namespace quorvel::SoftwareRendering {

namespace {

// Mesa's reading of a boolean variable: these words say yes, anything else no.
bool yes(std::string_view value) {
    constexpr std::array<std::string_view, 4> words = {"1", "true", "yes", "y"};
    for (auto word : words)
        if (value.size() == word.size() && g_ascii_strncasecmp(value.data(), word.data(), value.size()) == 0)
            return true;
    return false;
}

}  // namespace

bool only(const char* forced, const std::filesystem::path& devices) {
    // A value such as "0" does not force the answer to no; the folder still decides.
    if (forced && yes(forced))
        return true;
    // A missing or unreadable folder sets the error instead of throwing, and the answer is then
    // true. With card0 alone it is true as well; renderD128 makes it false.
    std::error_code error;
    for (std::filesystem::directory_iterator node(devices, error), end; !error && node != end;
         node.increment(error))
        if (node->path().filename().string().starts_with("renderD"))
            return false;
    return true;
}

bool onThisMachine() {
    return only(g_getenv("LIBGL_ALWAYS_SOFTWARE"), "/dev/dri");
}

}  // namespace quorvel::SoftwareRendering
