/*
 * Gives each appearance choice its label. label() only picks the choice; the words come from the
 * three Settings functions, and the system choice borrows its text from the language setting, so
 * changing that text changes both.
 */
#include "QuorvelCore/Strings/Appearance.h"

#include "QuorvelCore/Strings/Settings.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Settings {

std::string appearanceSystem() {
    return languageSystem();
}

std::string appearanceLight() {
    return pick("Light", "Clair");
}

std::string appearanceDark() {
    return pick("Dark", "Sombre");
}

}  // namespace quorvel::Strings::Settings

namespace quorvel {

std::string label(AppearanceChoice choice) {
    switch (choice) {
        case AppearanceChoice::system:
            return Strings::Settings::appearanceSystem();
        case AppearanceChoice::light:
            return Strings::Settings::appearanceLight();
        // Dark leaves the switch for the return below, which also serves a value outside the three
        // choices, so there is always a label.
        case AppearanceChoice::dark:
            break;
    }
    return Strings::Settings::appearanceDark();
}

}  // namespace quorvel
