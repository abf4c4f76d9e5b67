/*
 * Words the set-up checklist: its progress, the title, detail and button of its steps, and the
 * variants for a connection that still lacks a right. The functions don't know whether a step is
 * done; the caller decides that and passes in the numbers, the store or the day. Both languages
 * are built on each call to pick, and keywordsAction instead borrows its text from the navigation.
 */
#include "QuorvelCore/Strings/Setup.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Nav.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Setup {

std::string title() {
    return pick("Get Set Up", "Pour bien démarrer");
}

// Two counts of the same type, the finished steps first: 2 and 6 give "2 of 6 done", while swapped
// they would read "6 of 2 done".
std::string progress(int64_t done, int64_t total) {
    return pick(fmt::format("{} of {} done", done, total), fmt::format("{} sur {} faits", done, total));
}

std::string hide() {
    return pick("Hide", "Masquer");
}

std::string hideHelp() {
    // Promises that hidden steps return once one is undone, so whatever remembers the hiding has
    // to drop it in that case.
    return pick("Hide these steps for this app; they come back if one is undone.",
                "Masquer ces étapes pour cette app ; elles reviennent si l'une se défait.");
}

std::string keywords() {
    return pick("Track the words people search", "Suis les mots que les gens cherchent");
}

// The minimum comes from the caller and isn't fixed in the text, so the sentence follows the
// threshold that ticks the step: 10 gives "10 or more".
std::string keywordsDetail(int64_t n) {
    return pick(
        fmt::format("{} or more, each in the countries you sell in: the more you track, the more you see.",
                    n),
        fmt::format("{} ou plus, chacun dans les pays où tu vends : plus tu en suis, plus tu en vois.", n));
}

std::string competitors() {
    return pick("Follow the apps ahead of you", "Suis les apps devant toi");
}

std::string competitorsDetail() {
    return pick("Their positions next to yours every day, and a word when one passes you.",
                "Leur place à côté de la tienne chaque jour, et un mot quand l'une te dépasse.");
}

std::string competitorsAction() {
    return pick("See Competitors", "Voir les concurrents");
}

std::string storeConnection(Store store) {
    // Only Google Play is tested; any other Store value gets the App Store Connect wording. A
    // further store would need its own branch here. storeConnectionDetail takes no store, so its
    // sentence has to stay true for both.
    if (store == Store::googlePlay)
        return pick("Connect the Play Console", "Connecte la Play Console");
    return pick("Connect App Store Connect", "Connecte App Store Connect");
}

std::string storeConnectionDetail() {
    return pick("How many people find your app by searching, and every version of your listing.",
                "Combien de gens trouvent ton app en cherchant, et chaque version de ta fiche.");
}

std::string appleAds() {
    return pick("Connect Apple Ads", "Connecte Apple Ads");
}

std::string appleAdsDetail() {
    return pick("How often people search each keyword, as Apple measures it. Keldra only reads it.",
                "À quel point on cherche chaque mot-clé, tel qu'Apple le mesure. Keldra ne fait que lire.");
}

std::string connectAction() {
    return pick("Open Settings", "Ouvrir les réglages");
}

// For an account that is already connected but is refused the reports, which is a different state
// from storeConnection, where nothing is linked yet.
std::string playReports() {
    return pick("Let Keldra Read Google's Reports", "Laisse Keldra lire les rapports de Google");
}

std::string playReportsDetail() {
    // The quoted permission is the label the user has to find in the Play Console, in the language
    // of the text, so it has to match that page word for word.
    return pick(
        "Your service account is connected, but Google refuses it the reports. In the Play Console, its "
        "account permissions need “View app information and download bulk reports”. Once given, Google can "
        "take up to a day.",
        "Ton compte de service est connecté, mais Google lui refuse les rapports. Dans la Play Console, ses "
        "autorisations du compte doivent comprendre « Afficher les informations sur les applications et "
        "télécharger les rapports groupés ». Une fois le droit donné, Google peut mettre jusqu'à une "
        "journée.");
}

std::string adminKey() {
    return pick("Give Your Key the Admin Role", "Donne le rôle Admin à ta clé");
}

std::string adminKeyDetail() {
    return pick(
        "Apple sends your search traffic only to an Admin key. In App Store Connect › Users and Access › "
        "Integrations, make a key with the Admin role, then add it in Settings.",
        "Apple n'envoie ton trafic de recherche qu'à une clé Admin. Dans App Store Connect › Utilisateurs et "
        "accès › Intégrations, crée une clé avec le rôle Admin, puis ajoute-la dans Réglages.");
}

std::string seeTraffic() {
    return pick("See Traffic", "Voir le trafic");
}

std::string firstWeek() {
    return pick("A week of measurements", "Une semaine de mesures");
}

// The same day string goes into both languages and follows "from" or "dès le", so the caller has
// to pass it already written for the interface language. firstWeekNotStarted serves when there is
// no first measurement to count from.
std::string firstWeekDetail(std::string_view day) {
    return pick(
        fmt::format("Each day is measured by itself. The week's changes show from {}.", day),
        fmt::format("Chaque jour se mesure tout seul. Les évolutions sur 7 jours s'affichent dès le {}.",
                    day));
}

std::string firstWeekNotStarted() {
    return pick("Each day is measured by itself, from the first measurement.",
                "Chaque jour se mesure tout seul, dès la première mesure.");
}

std::string keywordsAction() {
    // Shares the navigation's wording, so the button and the page it names stay alike.
    return Strings::Nav::findKeywords();
}

}  // namespace quorvel::Strings::Setup
