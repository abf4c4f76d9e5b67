/*
 * Checks the health texts in English and French: the low-disk error, the warnings about a source
 * that keeps failing, the detail line under an alert and the advice on notifications. Every test
 * hands a table of callables with both expected texts to expectBothLanguages. Alert details take
 * one more step: alertOf builds the alert, and detailOf turns the optional answer into a plain
 * string, so that a missing line can sit in the same table as a real one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "QuorvelCore/Measurement/HealthError.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Health.h"
#include "QuorvelCore/Web/SideSources.h"
#include "support/TextCases.h"

namespace quorvel {
namespace StringsHealthTests {

using textcases::TextCase;

TEST(HealthTexts, TheDiskErrorCountsWholeMegabytesAndNeverBelowZero) {
    // The figure is cut down to whole megabytes of 1,000,000 bytes. 1,999,999 gives 1, not 2, so
    // nothing is rounded up; 199,999,999 gives 199, where units of 1,048,576 bytes would give 190.
    // The negative row expects 0, which rules out rounding down to -1.
    textcases::expectBothLanguages({
        {"1,999,999 bytes", [] { return Strings::Errors::plain(HealthError::diskAlmostFull(1'999'999)); },
         "only 1 MB left on the disk", "il ne reste que 1 Mo sur le disque"},
        {"a negative figure", [] { return Strings::Errors::plain(HealthError::diskAlmostFull(-5)); },
         "only 0 MB left on the disk", "il ne reste que 0 Mo sur le disque"},
        {"199,999,999 bytes", [] { return Strings::Errors::plain(HealthError::diskAlmostFull(199'999'999)); },
         "only 199 MB left on the disk", "il ne reste que 199 Mo sur le disque"},
    });
}

TEST(HealthTexts, ASideSourceFailingForDays) {
    textcases::expectBothLanguages({
        {"App Store listings", [] { return Strings::Health::sourceFailing(SideSource::listingsAppStore, 3); },
         "The App Store\u2019s listings haven\u2019t been read for 3 days: changes to listings go unseen; "
         "ranks are measured as usual.",
         "Les fiches de l'App Store ne sont plus lues depuis 3 jours : leurs changements passent "
         "inaper\u00e7us, les positions sont mesur\u00e9es normalement."},
        {"Google Play listings",
         [] { return Strings::Health::sourceFailing(SideSource::listingsGooglePlay, 1); },
         "Google Play\u2019s listings haven\u2019t been read for 1 days: changes to listings go unseen; "
         "ranks are measured as usual.",
         "Les fiches de Google Play ne sont plus lues depuis 1 jours : leurs changements passent "
         "inaper\u00e7us, les positions sont mesur\u00e9es normalement."},
        {"the cross-check", [] { return Strings::Health::sourceFailing(SideSource::crossCheck, 4); },
         "Apple\u2019s website search hasn\u2019t answered for 4 days: the App Store\u2019s ranks "
         "aren\u2019t "
         "cross-checked; they are measured as usual.",
         "La recherche du site d'Apple ne r\u00e9pond plus depuis 4 jours : les positions de l'App Store ne "
         "sont pas recoup\u00e9es, elles sont mesur\u00e9es normalement."},
    });
}

// Sets only the kind and the subject; the alert's other fields keep their defaults, so a row here
// can't depend on them. It returns an optional because the table also covers having no alert, and
// both cases then go through detailOf.
std::optional<Alert> alertOf(AlertKind kind, std::string subject = "") {
    Alert alert;
    alert.kind = kind;
    // The subject is taken by value, so it can be moved into the alert instead of copied again.
    alert.subject = std::move(subject);
    return alert;
}

// The detail line, or "-" for none.
std::string detailOf(const std::optional<Alert>& alert) {
    // A missing detail becomes an ordinary string the table can compare. A detail that is present
    // but empty would come through as an empty string and fail a row that expects "-".
    return Strings::Health::alertDetail(alert).value_or("-");
}

// For a blocked host the subject decides the line, and it is more than the host name:
// "apps.apple.com/listing" is about reading listings, "apps.apple.com" alone is the cross-check,
// and "play.google.com" alone has no detail. A match on the start of the subject would mix these
// up.
TEST(HealthTexts, AlertDetailByKindAndSubject) {
    // Shared by two rows, because a changed listing format and a blocked listing host must read
    // the same.
    const std::string listingWaits =
        "Ranks are measured as usual; only reading the listings waits until tomorrow.";
    const std::string listingWaitsFr =
        "Les positions sont mesurées normalement ; seule la relecture des fiches attend demain.";
    textcases::expectBothLanguages({
        {"no alert", [] { return detailOf(std::nullopt); }, "-", "-"},
        {"listing format",
         [] { return detailOf(alertOf(AlertKind::formatChanged, "apps.apple.com/listing")); }, listingWaits,
         listingWaitsFr},
        {"listing blocked",
         [] { return detailOf(alertOf(AlertKind::hostBlocked, "play.google.com/listing")); }, listingWaits,
         listingWaitsFr},
        {"the cross-check host", [] { return detailOf(alertOf(AlertKind::hostBlocked, "apps.apple.com")); },
         "Ranks are measured as usual, without the cross-check, until tomorrow.",
         "Les positions sont mesurées normalement, sans le recoupement, jusqu'à demain."},
        {"another host", [] { return detailOf(alertOf(AlertKind::hostBlocked, "play.google.com")); }, "-",
         "-"},
        {"measuring failed", [] { return detailOf(alertOf(AlertKind::measuringFailed)); },
         "The day’s ranks are still measured; this part is tried again at the next run.",
         "Les positions du jour sont quand même mesurées ; cette partie est réessayée à la prochaine "
         "mesure."},
        {"source failing", [] { return detailOf(alertOf(AlertKind::sourceFailing)); },
         "Ranks are measured as usual; this source is tried again at every run.",
         "Les positions sont mesurées normalement ; cette source est réessayée à chaque mesure."},
        {"source stopped", [] { return detailOf(alertOf(AlertKind::sourceStopped)); },
         "Ranks are measured as usual; this source is tried again tomorrow.",
         "Les positions sont mesurées normalement ; cette source est réessayée demain."},
        {"data not kept", [] { return detailOf(alertOf(AlertKind::dataNotKept)); },
         "The measurements themselves are kept as usual.",
         "Les mesures elles-mêmes sont gardées normalement."},
        {"big move", [] { return detailOf(alertOf(AlertKind::bigMove)); }, "-", "-"},
        {"competitor changed", [] { return detailOf(alertOf(AlertKind::competitorChanged)); }, "-", "-"},
    });
}

// Two different states need different advice: when notifications are off the text gives the path
// through the settings, and when they were not asked for yet it asks the reader to allow them
// once.
TEST(HealthTexts, NotificationAdvice) {
    textcases::expectBothLanguages({
        {"off", [] { return Strings::Health::notificationsOff(); },
         "Notifications are off for Keldra’s daily measurement: its alerts only show here. Turn them on in "
         "System "
         "Settings › Notifications › Keldra.",
         "Les notifications de la mesure quotidienne d'Keldra sont coupées : ses alertes ne s'affichent "
         "qu'ici. "
         "Active-les dans Réglages Système › Notifications › Keldra."},
        {"not asked", [] { return Strings::Health::notificationsNotAsked(); },
         "Keldra’s daily measurement can’t notify you yet: allow its notifications once.",
         "La mesure quotidienne d'Keldra ne peut pas encore te prévenir : autorise ses notifications une "
         "fois."},
    });
}

}  // namespace StringsHealthTests
}  // namespace quorvel
