#include "QuorvelCore/Vocabulary/AppearanceChoice.h"

#include "QuorvelCore/Strings/Appearance.h"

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
    return "dark";
}

std::optional<AppearanceChoice> parseAppearanceChoice(std::string_view text) {
    for (AppearanceChoice choice : allAppearanceChoices) {
        if (storedValue(choice) == text)
            return choice;
    }
    return std::nullopt;
}

std::string label(AppearanceChoice choice) {
    switch (choice) {
        case AppearanceChoice::system:
            return Strings::Settings::appearanceSystem();
        case AppearanceChoice::light:
            return Strings::Settings::appearanceLight();
        case AppearanceChoice::dark:
            break;
    }
    return Strings::Settings::appearanceDark();
}

}  // namespace quorvel
