#include "QuorvelCore/Base/Log.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <string>

#include "QuorvelCore/Base/Files.h"

namespace quorvel::Log {

namespace {
std::atomic<int> descriptor{STDERR_FILENO};
std::atomic<bool> withProcessID{false};
// One write(2) per line already keeps lines whole between processes; the mutex also keeps them whole
// within this process when the kernel takes a long line in several pieces (a pipe, a full disk).
std::mutex writing;
}  // namespace

void useStream(Stream stream) {
    descriptor = stream == Stream::standardOutput ? STDOUT_FILENO : STDERR_FILENO;
}

void tagWithProcessID(bool on) {
    withProcessID = on;
}

void line(std::string_view text) {
    const int savedErrno = errno;
    try {
        std::string buffer;
        buffer.reserve(text.size() + 16);
        // A line break inside an inserted text (a store's name) must not start a line of its own.
        for (const char c : text) {
            if (c == '\n')
                buffer.append("\\n");
            else if (c == '\r')
                buffer.append("\\r");
            else
                buffer.push_back(c);
        }
        if (withProcessID) {
            buffer.append(" [");
            buffer.append(std::to_string(::getpid()));
            buffer.push_back(']');
        }
        buffer.push_back('\n');

        std::lock_guard lock(writing);
        Files::writeAll(descriptor.load(), buffer);  // a line that cannot be written is dropped
    } catch (const std::exception&) {
        // Out of memory for the line: logging must not fail its caller.
    }
    errno = savedErrno;
}

}  // namespace quorvel::Log
