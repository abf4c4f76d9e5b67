#include "QuorvelModels/Shared/Desktop.h"

#include <optional>
#include <vector>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Runtime/Linux.h"

namespace quorvel::Desktop {

bool open(std::string_view address) {
    std::optional<std::filesystem::path> opener = Linux::which("xdg-open");
    return opener && Linux::launch(*opener, {std::string(address)});
}

void copy(std::string text) {
    struct Tool {
        const char* name;
        std::vector<std::string> arguments;
    };
    static const std::vector<Tool> tools = {
        {"wl-copy", {}}, {"xclip", {"-selection", "clipboard"}}, {"xsel", {"--clipboard", "--input"}}};
    Task::detached([text = std::move(text)] {
        for (const Tool& tool : tools) {
            if (std::optional<std::filesystem::path> program = Linux::which(tool.name)) {
                Linux::feed(*program, tool.arguments, text);
                return;
            }
        }
    });
}

}  // namespace quorvel::Desktop
