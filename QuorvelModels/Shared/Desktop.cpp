#include "QuorvelModels/Shared/Desktop.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/locid.h>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Linux.h"

namespace quorvel::Desktop {

bool open(std::string_view address) {
    std::optional<std::filesystem::path> opener = Linux::which("xdg-open");
    return opener && Linux::launch(*opener, {std::string(address)});
}

bool copy(std::string text) {
    struct Tool {
        const char* name;
        std::vector<std::string> arguments;
        bool wayland;  // else X11's
    };
    static const std::vector<Tool> tools = {{"wl-copy", {}, true},
                                            {"xclip", {"-selection", "clipboard"}, false},
                                            {"xsel", {"--clipboard", "--input"}, false}};
    // With both kinds installed, only the session's own reaches its clipboard (wl-copy fails without
    // a Wayland compositor): the programs of the display the session names come first.
    const std::map<std::string, std::string> environment = Linux::environment();
    const auto named = [&](const char* variable) {
        const auto found = environment.find(variable);
        return found != environment.end() && !found->second.empty();
    };
    const bool x11First = named("DISPLAY") && !named("WAYLAND_DISPLAY");
    std::vector<const Tool*> ordered;
    for (const Tool& tool : tools)
        if (tool.wayland != x11First)
            ordered.push_back(&tool);
    for (const Tool& tool : tools)
        if (tool.wayland == x11First)
            ordered.push_back(&tool);
    for (const Tool* each : ordered) {
        const Tool& tool = *each;
        if (std::optional<std::filesystem::path> program = Linux::which(tool.name)) {
            Task::detached([program = *program, &tool, text = std::move(text)] {
                Linux::feed(program, tool.arguments, text);
            });
            return true;
        }
    }
    return false;
}

std::optional<std::string> localeRegion() {
    const icu::Locale& locale = icu::Locale::getDefault();
    // ICU reads the C and POSIX locales as en_US_POSIX, which names no region of the user's.
    if (locale.isBogus() || std::string_view(locale.getVariant()) == "POSIX")
        return std::nullopt;
    const std::string region = locale.getCountry();
    if (region.size() != 2)
        return std::nullopt;
    return region;
}

}  // namespace quorvel::Desktop
