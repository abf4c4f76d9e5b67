#include "QuorvelCore/Base/Decoded.h"

#include "QuorvelCore/Base/Log.h"

namespace quorvel {

void logUndecoded(std::string_view what, const std::exception& error) noexcept {
    try {
        Log::line(std::string(what) + " couldn\u2019t be read: " + error.what());
    } catch (...) {
        // The log is all this does; a line that cannot be made is left out.
    }
}

}  // namespace quorvel
