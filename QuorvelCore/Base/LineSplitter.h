#pragma once
// Raw input bytes cut into lines, the one rule for the programs that read requests a line at a time.
//
// A line ends at a line feed, which is removed with a carriage return just before it; a last line
// without a line feed still counts; an empty line is an empty text; invalid UTF-8 becomes U+FFFD. A
// line longer than the limit is never held: its bytes are dropped as they come and it is delivered as
// too long, without its text.
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

namespace quorvel {

class LineSplitter {
  public:
    struct Line {
        std::string text{};
        bool tooLong = false;  // longer than the limit; `text` is then empty
    };
    using Deliver = std::function<void(Line)>;

    explicit LineSplitter(Deliver deliver, size_t limit = std::numeric_limits<size_t>::max())
        : deliver_(std::move(deliver)), limit_(limit) {}

    // Feed the bytes as they come, then end() once.
    void feed(std::string_view bytes);
    void end();

  private:
    void complete(std::string line);

    Deliver deliver_;
    size_t limit_;
    std::string pending_;
    bool dropping_ = false;  // the pending line went past the limit
};

}  // namespace quorvel
