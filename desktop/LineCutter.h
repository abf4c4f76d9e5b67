#pragma once
// Cuts a child's output into lines, however the bytes arrive: a line may span many reads and one
// read may hold many lines. A line ends at LF, at CR, or at CR LF (one end, not two); the end is not
// part of the line.
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

class LineCutter {
  public:
    // The lines that `bytes` completes, in order.
    std::vector<std::string> feed(std::string_view bytes);
    // What is left when the output ends: the last line without an end, if any.
    std::vector<std::string> finish();
    // Bytes held for the line not yet ended.
    std::size_t pending() const { return partial_.size(); }

  private:
    std::string partial_;
    bool afterCR_ = false;  // the previous byte ended a line with CR: an LF now belongs to it
};

}  // namespace quorvel
