#pragma once
// Where a term found for a competitor came from. The stored value is the case's name.
#include <array>
#include <optional>
#include <string_view>

namespace quorvel::TheirKeywords {

enum class Source {
    measured,   // a tracked search where the competitor appeared in the last 30 days
    name,       // a word or two-word phrase of its name
    subtitle,   // ... of its subtitle (App Store) or short description (Google Play)
    suggested,  // a store suggestion for one of its words
    yours,      // a store suggestion for a prefix of one of the user's tracked terms
};

inline constexpr std::array<Source, 5> allSources = {Source::measured, Source::name, Source::subtitle,
                                                     Source::suggested, Source::yours};

std::string_view storedValue(Source source);
// Exactly the five stored values, case included; nothing for any other text.
std::optional<Source> parseSource(std::string_view text);

}  // namespace quorvel::TheirKeywords
