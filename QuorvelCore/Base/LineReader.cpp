/*
 * Blocking reads of up to 65536 bytes go through the splitter, whose callback queues each finished
 * line; next() takes from the front of that queue and reads again only when it is empty.
 */
#include "QuorvelCore/Base/LineReader.h"

#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace quorvel {

namespace {

constexpr size_t chunkSize = size_t{1} << 16;

}  // namespace

LineReader::LineReader(int descriptor, size_t limit)
    : descriptor_(descriptor),
      splitter_([this](LineSplitter::Line line) { ready_.push_back(std::move(line)); }, limit) {}

std::optional<LineSplitter::Line> LineReader::next() {
    std::string chunk;
    while (ready_.empty() && !ended_) {
        chunk.resize(chunkSize);
        const ssize_t count = ::read(descriptor_, chunk.data(), chunk.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            ended_ = true;
            // Flushes a last line that has no line feed, so the queue may still fill here.
            splitter_.end();
            break;
        }
        splitter_.feed(std::string_view(chunk.data(), static_cast<size_t>(count)));
    }
    if (ready_.empty())
        return std::nullopt;
    LineSplitter::Line line = std::move(ready_.front());
    ready_.pop_front();
    return line;
}

}  // namespace quorvel
