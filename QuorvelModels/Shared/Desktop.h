#pragma once
// The desktop's services for the window: opening an address with the user's programs and putting
// text on the clipboard. Both start their program without a shell, found on the search path. And the
// computer's region.
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::Desktop {

// Starts `xdg-open` with the address as its one argument, without waiting for it; true when it
// started, false when it is missing or cannot be started.
bool open(std::string_view address);

// Feeds the text to the first clipboard program found: `wl-copy`, `xclip -selection clipboard`,
// `xsel --clipboard --input`, the last two first in an X11 session (DISPLAY set, WAYLAND_DISPLAY not);
// false, doing nothing, when there is none. The copy runs on a thread of
// its own, so the caller never waits on the clipboard program.
bool copy(std::string text);

// The region code of the current locale; none for a locale without one (and the POSIX locale).
std::optional<std::string> localeRegion();

}  // namespace quorvel::Desktop
