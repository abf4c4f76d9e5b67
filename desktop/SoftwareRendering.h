#pragma once
// Whether the machine's GL can only rasterise on the processor: the user forced it
// (LIBGL_ALWAYS_SOFTWARE), or there is no GPU render node, as in a virtual machine or on a virtual
// display. WebKit's accelerated path would then run its GPU painting and compositing through the
// software rasteriser, several times slower than painting on the processor directly and with twice
// the memory, so the window asks WebKit for its unaccelerated path instead.
#include <filesystem>

namespace quorvel::SoftwareRendering {

// `forced` is the value of LIBGL_ALWAYS_SOFTWARE (nullptr when unset), `devices` the folder of the
// render nodes (/dev/dri).
bool only(const char* forced, const std::filesystem::path& devices);

// The same for this process's environment and machine.
bool onThisMachine();

}  // namespace quorvel::SoftwareRendering
