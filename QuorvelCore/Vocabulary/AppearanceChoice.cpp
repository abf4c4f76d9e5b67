/*
 * Turns an appearance choice into its stored text and back; parsing compares with storedValue(),
 * so each text is written once.
 */
#include "QuorvelCore/Vocabulary/AppearanceChoice.h"

namespace quorvel {

std::string_view storedValue(AppearanceChoice choice) {
    switch (choice) {
        case AppearanceChoice::system:
            return "system";
        case AppearanceChoice::light:
            return "light";
        case AppearanceChoice::dark:
            break;
    }
    // Reached by dark, and by a value outside the enumerators.
    return "dark";
}

std::optional<AppearanceChoice> parseAppearanceChoice(std::string_view text) {
    for (AppearanceChoice choice : allAppearanceChoices) {
        if (storedValue(choice) == text)
            return choice;
    }
    return std::nullopt;
}

}  // namespace quorvel
