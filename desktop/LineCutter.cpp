#include "desktop/LineCutter.h"

namespace quorvel {

std::vector<std::string> LineCutter::feed(std::string_view bytes) {
    std::vector<std::string> lines;
    for (char c : bytes) {
        if (afterCR_) {
            afterCR_ = false;
            if (c == '\n')
                continue;
        }
        if (c == '\n' || c == '\r') {
            lines.push_back(std::move(partial_));
            partial_.clear();
            afterCR_ = c == '\r';
        } else {
            partial_ += c;
        }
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
