#include "desktop/LineCutter.h"

#include <algorithm>
#include <utility>

namespace quorvel {

std::vector<std::string> LineCutter::feed(std::string_view bytes) {
    std::vector<std::string> lines;
    // The next LF and the next CR of the read, each looked for again only once passed: a line of
    // the server can be a megabyte long, and is taken in whole stretches, not a byte at a time.
    std::size_t lf = bytes.find('\n');
    std::size_t cr = bytes.find('\r');
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (std::exchange(afterCR_, false) && bytes[at] == '\n') {
            ++at;
            continue;
        }
        if (lf != std::string_view::npos && lf < at)
            lf = bytes.find('\n', at);
        if (cr != std::string_view::npos && cr < at)
            cr = bytes.find('\r', at);
        const std::size_t end = std::min(lf, cr);
        if (end == std::string_view::npos) {
            partial_.append(bytes.substr(at));
            break;
        }
        partial_.append(bytes.substr(at, end - at));
        lines.push_back(std::move(partial_));
        partial_.clear();
        afterCR_ = bytes[end] == '\r';
        at = end + 1;
    }
    return lines;
}

std::vector<std::string> LineCutter::finish() {
    std::vector<std::string> lines;
    if (!partial_.empty())
        lines.push_back(std::move(partial_));
    partial_.clear();
    afterCR_ = false;
    return lines;
}

}  // namespace quorvel
