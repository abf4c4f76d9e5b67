#pragma once
// The window's appearance: follow the system, always light or always dark. Only the web page acts on
// the choice; the server holds no appearance state and only offers the choices.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

enum class AppearanceChoice { system, light, dark };

// In the order the sidebar offers them.
inline constexpr std::array<AppearanceChoice, 3> allAppearanceChoices = {
    AppearanceChoice::system, AppearanceChoice::light, AppearanceChoice::dark};

// "system", "light", "dark".
std::string_view storedValue(AppearanceChoice choice);
// Exactly one of the stored texts; nothing for any other text.
std::optional<AppearanceChoice> parseAppearanceChoice(std::string_view text);
}  // namespace quorvel
