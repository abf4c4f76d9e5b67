#pragma once
// The pieces of the next-steps advice that proposes a better keyword for an app. The caller writes the
// place texts (an ordinal rank, say) and passes them in.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::Strings::BetterKeywords {

// "estimated popularity 42" or "popularity 42", then ", yours: " + `yours` when given (the same
// figure for the user's own keywords).
std::string popularity(int64_t value, bool estimated, const std::optional<std::string>& yours);
std::string alreadyAt(std::string_view place);
std::string at(std::string_view place);
std::string notYet(int64_t depth);
std::string better(std::string_view demand, std::string_view ease, std::string_view place);
std::string figures(std::string_view first, std::string_view second);
std::string alreadyThere(std::string_view place, std::string_view figures);
std::string searchedOn(std::string_view day);
std::string edit();
std::string legend();
std::string title(std::string_view keyword);
// "difficulty 30", then ", yours: " + `yours` when given.
std::string difficulty(int64_t value, const std::optional<std::string>& yours);

}  // namespace quorvel::Strings::BetterKeywords
