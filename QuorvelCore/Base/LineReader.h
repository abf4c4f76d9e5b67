#pragma once
// The lines of a descriptor read one at a time, blocking, by the rule of LineSplitter: for a program
// that answers one request before it reads the next.
#include <cstddef>
#include <deque>
#include <limits>
#include <optional>
#include <string>

#include "QuorvelCore/Base/LineSplitter.h"

namespace quorvel {

class LineReader {
  public:
    explicit LineReader(int descriptor, size_t limit = std::numeric_limits<size_t>::max());
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The next line, waiting until it is complete; nothing once the input has ended (or cannot be
    // read) and every line has been taken.
    std::optional<LineSplitter::Line> next();

  private:
    int descriptor_;
    std::deque<LineSplitter::Line> ready_;
    LineSplitter splitter_;
    bool ended_ = false;
};

}  // namespace quorvel
