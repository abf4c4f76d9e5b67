#pragma once
// Keywords and names inside sentences stand between the interface language's quotation marks.
#include <string>
#include <string_view>

namespace quorvel::Strings {

// “text” in English (no space inside); « text » in French (one plain space inside each mark).
std::string quoted(std::string_view text);

}  // namespace quorvel::Strings
