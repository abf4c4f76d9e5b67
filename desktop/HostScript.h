#pragma once
// The script the shell installs in the page before the page's own scripts run: the call channel
// through which the page reaches the host's few services. Its presence tells the page that it runs
// inside the desktop shell.
#include <string_view>

namespace quorvel::HostScript {

// The name of the page's script message handler.
inline constexpr std::string_view handlerName = "keldraHost";
// The source of the user script.
std::string_view source();
// The body of the function the host calls to hand a line to the page; its arguments are `channel`
// and `line`, passed as values, never spliced into the source.
std::string_view deliverBody();

}  // namespace quorvel::HostScript
