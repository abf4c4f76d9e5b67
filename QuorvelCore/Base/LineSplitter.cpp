/*
 * Cuts fed bytes at line feeds and delivers each line from within the call, carrying an unfinished
 * tail in pending_ to the next feed.
 */
#include "QuorvelCore/Base/LineSplitter.h"

#include <utility>

#include "QuorvelCore/Base/ValidUTF8.h"

namespace quorvel {

void LineSplitter::feed(std::string_view bytes) {
    size_t start = 0;
    for (;;) {
        const size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            break;
        const std::string_view piece = bytes.substr(start, end - start);
        // The limit counts a carriage return too, as it is removed later: with a limit of 4,
        // "abcd\r\n" measures 5 and is too long.
        if (dropping_ || pending_.size() + piece.size() > limit_) {
            dropping_ = false;
            pending_ = std::string();
            deliver_(Line{{}, true});
        } else if (pending_.empty()) {
            complete(std::string(piece));
        } else {
            pending_.append(piece);
            complete(std::exchange(pending_, std::string()));
        }
        start = end + 1;
    }
    const std::string_view rest = bytes.substr(start);
    if (dropping_)
        return;
    if (pending_.size() + rest.size() > limit_) {
        // Nothing is delivered yet: the line is reported once, at its line feed or in end().
        dropping_ = true;
        pending_ = std::string();
        return;
    }
    pending_.append(rest);
}

void LineSplitter::end() {
    if (dropping_) {
        dropping_ = false;
        deliver_(Line{{}, true});
    } else if (!pending_.empty()) {
        // An empty tail delivers nothing, so "a\n" gives one line, not two.
        complete(std::exchange(pending_, std::string()));
    }
}

void LineSplitter::complete(std::string line) {
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    // A well-formed line is handed on as it is, not copied.
    if (!isValidUTF8(line))
        line = repairedUTF8(line);
    deliver_(Line{std::move(line), false});
}

}  // namespace quorvel
