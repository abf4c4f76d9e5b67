/*
 * Builds the low-disk reason and the alert for a side source that has been failing for days. Both
 * write their number with std::to_string, so its digits come without grouping, and put the same
 * digits in the English and the French text.
 */
#include "QuorvelCore/Strings/HealthRun.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Health {

// The text starts in lower case and has no full stop, so that it can stand as the reason inside
// another sentence.
std::string diskAlmostFull(int64_t megabytes) {
    const std::string count = std::to_string(megabytes);
    return pick("only " + count + " MB left on the disk", "il ne reste que " + count + " Mo sur le disque");
}

std::string sourceFailing(SideSource source, int64_t days) {
    const std::string count = std::to_string(days);
    // The two listing sources return from the switch, while the cross-check leaves it for the
    // return below, which also gives the function a value on every path. There is no default, so a
    // compiler can warn when a new source has no case; until it gets one, that source would be
    // announced with the cross-check's sentence.
    switch (source) {
        case SideSource::listingsAppStore:
            return pick("The App Store\u2019s listings haven\u2019t been read for " + count +
                            " days: changes to listings go unseen; ranks are measured as usual.",
                        "Les fiches de l'App Store ne sont plus lues depuis " + count +
                            " jours : leurs changements passent inaper\u00e7us, les positions sont "
                            "mesur\u00e9es normalement.");
        case SideSource::listingsGooglePlay:
            return pick("Google Play\u2019s listings haven\u2019t been read for " + count +
                            " days: changes to listings go unseen; ranks are measured as usual.",
                        "Les fiches de Google Play ne sont plus lues depuis " + count +
                            " jours : leurs changements passent inaper\u00e7us, les positions sont "
                            "mesur\u00e9es normalement.");
        case SideSource::crossCheck:
            break;
    }
    return pick("Apple\u2019s website search hasn\u2019t answered for " + count +
                    " days: the App Store\u2019s ranks aren\u2019t cross-checked; they are measured "
                    "as usual.",
                "La recherche du site d'Apple ne r\u00e9pond plus depuis " + count +
                    " jours : les positions de l'App Store ne sont pas recoup\u00e9es, elles sont "
                    "mesur\u00e9es normalement.");
}

}  // namespace quorvel::Strings::Health
