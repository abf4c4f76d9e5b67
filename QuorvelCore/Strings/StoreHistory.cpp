/*
 * Builds the English and French texts of a traffic and listing history page: labels, setup help,
 * progress lines and the sentence that sums up a source's status. Most texts go through pick(),
 * English first and French second, and the functions keep no state between calls. The status path
 * starts in state(), which turns a missing status or its kind into a sentence and hands failed
 * ones to failure(), where a code chooses the wording. Counts and days are put into words here
 * too, since the two languages agree and abbreviate differently. The literals hold accents and
 * typographic signs, so the compiler must read the source as UTF-8.
 */
#include "QuorvelCore/Strings/StoreHistory.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <system_error>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::StoreHistory {

namespace {

// N of a code "server(" + N + one closing character, when N is an integer.
std::optional<int64_t> serverStatus(std::string_view code) {
    constexpr std::string_view prefix = "server(";
    // The length test must come first: it asks for at least one character between the prefix and
    // the last one, so "server()" with its 8 characters is turned away, and it keeps the unsigned
    // subtraction below from wrapping round.
    if (code.size() < prefix.size() + 2 || code.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    // Drops the 7 characters of the prefix and the last one: "server(503)" has 11 characters, so
    // 11 - 7 - 1 leaves the 3 of "503". The last character is cut off without being compared.
    const std::string_view middle = code.substr(prefix.size(), code.size() - prefix.size() - 1);
    int64_t value = 0;
    const char* end = middle.data() + middle.size();
    auto [stop, error] = std::from_chars(middle.data(), end, value);
    // from_chars stops at the first character that isn't part of the number, so "50x" ends before
    // the end and is rejected, as are an empty middle, a leading space and a value too large for
    // int64_t. A leading minus sign is accepted.
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

}  // namespace

std::string title() {
    return pick("Traffic", "Trafic");
}

std::string month() {
    return pick("Month", "Mois");
}

std::string searchImpressions() {
    return pick("Search Impressions", "Vues en recherche");
}

std::string pageViews() {
    return pick("Page Views", "Pages vues");
}

std::string firstDownloads() {
    return pick("First Downloads", "Premiers téléchargements");
}

std::string visitors() {
    return pick("Visitors", "Visiteurs");
}

std::string acquisitions() {
    // The label says Installs, a word the function's name doesn't share, so look here when that
    // column's wording has to change.
    return pick("Installs", "Installations");
}

std::string field() {
    return pick("Field", "Champ");
}

std::string before() {
    return pick("Before", "Avant");
}

std::string after() {
    return pick("After", "Après");
}

std::string appleNotConnected() {
    return pick(
        "Add an App Store Connect key in Settings › Store Connections: Apple sends your search traffic since "
        "your app's first day.",
        "Ajoute une clé App Store Connect dans Réglages › Connexions aux stores : Apple envoie ton trafic de "
        "recherche depuis le premier jour de ton app.");
}

std::string applePreparing() {
    return pick("Apple is preparing your history: the first files take a day or two.",
                "Apple prépare ton historique : les premiers fichiers prennent un jour ou deux.");
}

std::string appleRoleMissing() {
    // Shown on two paths: by state() for roleMissing and by failure() for the code "notAllowed". A
    // change of wording reaches both.
    return pick(
        "Only an Admin key can ask Apple for these reports. Create one in App Store Connect › Users and "
        "Access › Integrations.",
        "Seule une clé Admin peut demander ces rapports à Apple. Crée-en une dans App Store Connect › "
        "Utilisateurs et accès › Intégrations.");
}

std::string playNotConnected() {
    return pick(
        "Add your Google Play service account, then the reports' Cloud Storage address, in Settings › Store "
        "Connections.",
        "Ajoute ton compte de service Google Play, puis l'adresse Cloud Storage des rapports, dans Réglages "
        "› Connexions aux stores.");
}

std::string playPermissionMissing() {
    // Also shared, between the permissionMissing status in state() and the failure code of the
    // same name. The permission is quoted in each language so that the user can match it in the
    // console.
    return pick(
        "Your service account can't read the reports yet. In the Play Console's Users and permissions, its "
        "Account permissions need “View app information and download bulk reports (read-only)”. Once given, "
        "Google often takes a few hours, sometimes a day.",
        "Ton compte de service ne peut pas encore lire les rapports. Dans Utilisateurs et autorisations de "
        "la Play Console, ses autorisations du compte doivent comprendre « Afficher les informations sur les "
        "applications et télécharger les rapports groupés (lecture seule) ». Une fois le droit donné, Google "
        "met souvent quelques heures, parfois une journée.");
}

std::string archiveNoCaptures() {
    return pick("The Internet Archive never kept this page. Small apps often have none.",
                "L'Internet Archive n'a jamais gardé cette page. Les petites apps n'en ont souvent aucune.");
}

std::string archiveReading() {
    return pick("Reading the Internet Archive's pages, a few after each measurement.",
                "Lecture des pages de l'Internet Archive, quelques-unes après chaque mesure.");
}

std::string notYet() {
    // Serves both a source without a status and, in state(), a kind that none of the cases
    // handles.
    return pick("Read after the next measurement.", "Lu après la prochaine mesure.");
}

std::string readUpTo(std::string_view day) {
    // The day goes in as finished text. The French sentence already holds the article in
    // "jusqu'au", so the day must come without one, as date() gives it.
    return pick(fmt::format("Read up to {}.", day), fmt::format("Lu jusqu'au {}.", day));
}

std::string nothingYet() {
    return pick("Nothing yet.", "Rien pour l'instant.");
}

std::string date(const Day& day) {
    // French writes the first of a month as an ordinal and the other days as plain numbers. The
    // pattern here leaves out the day, since "1er " already stands for it; with "d" in the pattern
    // the day would appear twice.
    if (french() && day.day == 1)
        return "1er " + format(day, "MMM yyyy");
    return format(day, "d MMM yyyy");
}

std::string name(HistorySource source) {
    switch (source) {
        case HistorySource::appStoreSearch:
            // The two store names read the same in both languages, so they skip pick().
            return "App Store Connect";
        case HistorySource::playListing:
            return "Google Play";
        case HistorySource::archive:
            // Leaves the switch for the shared return below, which also covers a value outside the
            // three sources. The archive's name goes through pick() because its article changes
            // with the language.
            break;
    }
    return pick("The Internet Archive", "L'Internet Archive");
}

std::string failure(std::string_view code, HistorySource source) {
    // The name opens many of the sentences below, which is why name() returns it with a capital
    // and, for the archive, with its article.
    const std::string who = name(source);
    const std::string retry =
        pick("Tried again after the next measurement.", "Nouvel essai après la prochaine mesure.");
    // Has to stand before the general server test: "server(0)" parses as a valid number too and
    // would otherwise be shown as unavailable servers with "error 0".
    if (code == "server(0)" || code == "unanswered")
        return pick(who + " didn’t answer. " + retry, who + " n'a pas répondu. " + retry);
    // Takes every other server code whose middle is an integer: "server(503)" gives "(error 503)".
    // One that doesn't parse matches none of the fixed codes below and ends at the general text.
    if (std::optional<int64_t> status = serverStatus(code)) {
        const std::string n = std::to_string(*status);
        return pick(
            who + " didn’t answer: its servers were unavailable (error " + n + "). " + retry,
            who + " n'a pas répondu : ses serveurs étaient indisponibles (erreur " + n + "). " + retry);
    }
    // This text names the Internet Archive itself and doesn't use the source passed in.
    if (code == "busy")
        return pick("The Internet Archive asked to slow down: Keldra goes on after the next measurement.",
                    "L'Internet Archive a demandé de ralentir : Keldra reprend après la prochaine mesure.");
    if (code == "offline")
        return pick("This PC had no connection at the last try. " + retry,
                    "Ce PC n'avait pas de connexion au dernier essai. " + retry);
    if (code == "unreadable")
        return pick(who + " answered in a form Keldra couldn’t read. " + retry,
                    who + " a répondu sous une forme qu'Keldra n'a pas pu lire. " + retry);
    if (code == "damagedFile")
        return pick(
            "A file from " + who + " arrived damaged: it is downloaded again after the next measurement.",
            "Un fichier de " + who +
                " est arrivé abîmé : il est téléchargé à nouveau après la prochaine mesure.");
    // The two stores hold different kinds of key, so the advice splits here: a service account's
    // key for Google Play, an App Store Connect key for anything else.
    if (code == "badCredentials") {
        if (source == HistorySource::playListing)
            return pick(
                "Google Play refused the service account’s key: it may have been revoked. Replace it in "
                "Settings › "
                "Store Connections.",
                "Google Play a refusé la clé du compte de service : elle a peut-être été révoquée. "
                "Remplace-la dans "
                "Réglages › Connexions aux stores.");
        return pick(
            "App Store Connect refused the key: it may have been revoked. Replace it in Settings › Store "
            "Connections.",
            "App Store Connect a refusé la clé : elle a peut-être été révoquée. Remplace-la dans Réglages › "
            "Connexions "
            "aux stores.");
    }
    if (code == "keychain")
        return pick("The PC’s " + keychainWord() +
                        " didn’t give the App Store Connect key. Open Keldra once; if it keeps happening, "
                        "add the key "
                        "again in Settings › Store Connections.",
                    "Le " + keychainWord() +
                        " du PC n'a pas donné la clé App Store Connect. Ouvre Keldra une fois ; si ça "
                        "continue, remets "
                        "la clé dans Réglages › Connexions aux stores.");
    // This code and the next one reuse the setup help of state(). They leave out the retry line,
    // because the user has to act first.
    if (code == "notAllowed")
        return appleRoleMissing();
    if (code == "permissionMissing")
        return playPermissionMissing();
    if (code == "bucketNotFound")
        return pick(
            "Google Cloud Storage doesn’t know the reports’ address: check it in Settings › Store "
            "Connections.",
            "Google Cloud Storage ne connaît pas l'adresse des rapports : vérifie-la dans Réglages › "
            "Connexions aux "
            "stores.");
    // Catches any code not matched above, so a new code still gives a readable sentence that names
    // the source, though not the cause.
    return pick(who + " failed at the last try. " + retry, who + " a échoué au dernier essai. " + retry);
}

std::string lead() {
    return pick(
        "How many people see your app when they search, open its page and download it, month by month; and "
        "each version of your listing the store and the Internet Archive kept.",
        "Combien de gens voient ton app en cherchant, ouvrent sa fiche et la téléchargent, mois par mois ; "
        "et chaque version de ta fiche que le store et l'Internet Archive ont gardée.");
}

std::string appStoreSearch() {
    return pick("App Store Search", "Recherche App Store");
}

std::string appStoreSearchDetail() {
    return pick("Seen, opened and first downloaded from search",
                "Vue, ouverte et téléchargée pour la première fois depuis la recherche");
}

std::string noKeywordsFromApple() {
    return pick(
        "Apple gives no keywords here: only how often people found your app by searching.",
        "Apple ne donne pas les mots-clés ici : seulement combien de fois on a trouvé ton app en cherchant.");
}

std::string playListing() {
    return pick("Google Play Listing", "Fiche Google Play");
}

std::string playListingDetail() {
    return pick("Visitors and installs from the listing", "Visiteurs et installations depuis la fiche");
}

std::string searchTerms() {
    return pick("Search Terms", "Termes de recherche");
}

std::string termsGrouped() {
    return pick(
        "Google groups your search terms under “Other” until enough people search each one. Your totals are "
        "above.",
        "Google range tes termes de recherche sous « Other » tant que trop peu de gens cherchent chacun. Tes "
        "totaux sont au-dessus.");
}

std::string listingChanges() {
    return pick("Listing Changes", "Changements de fiche");
}

std::string archiveDetail(int64_t count, std::string_view day) {
    const std::string when(day);
    // A single page has one date and no span, so the sentence gives the day alone; from two pages
    // on, the day marks the start and follows "since" or "depuis le". The day must therefore come
    // without an article of its own.
    if (count == 1)
        return pick("1 page kept by the Internet Archive, " + when,
                    "1 page gardée par l'Internet Archive, " + when);
    const std::string n = grouped(count);
    return pick(n + " pages kept by the Internet Archive since " + when,
                n + " pages gardées par l'Internet Archive depuis le " + when);
}

std::string noChange() {
    return pick("The words people search with didn't change in the pages kept.",
                "Les mots qu'on cherche n'ont pas changé dans les pages gardées.");
}

std::string noChangeSoFar(int64_t count) {
    // One page has nothing to be compared with, so claiming that the words didn't change would say
    // too much; the text explains that a second page is needed.
    if (count == 1)
        return pick("Only 1 page read so far: a change shows once a second one is read.",
                    "1 seule page lue pour l'instant : un changement se voit à partir de la deuxième.");
    const std::string n = std::to_string(count);
    return pick("The words people search with didn't change in the " + n + " pages read so far.",
                "Les mots qu'on cherche n'ont pas changé dans les " + n + " pages lues pour l'instant.");
}

std::string pagesKept(int64_t count) {
    if (count == 1)
        return pick("1 page kept by the Internet Archive", "1 page gardée par l'Internet Archive");
    const std::string n = std::to_string(count);
    return pick(n + " pages kept by the Internet Archive", n + " pages gardées par l'Internet Archive");
}

std::string pagesLeft(int64_t read, int64_t total) {
    const std::string r = std::to_string(read);
    const std::string t = std::to_string(total);
    // pick() would not be enough, as the agreement differs. In English the noun follows the total,
    // "1 of 12 pages read."; in French it follows the number read, and 0 and 1 both take the
    // singular: "1 page lue sur 12.", then "2 pages lues sur 12."
    if (!french())
        return r + " of " + t + " pages read.";
    return r + (read <= 1 ? " page lue sur " : " pages lues sur ") + t + ".";
}

std::string readTheRest() {
    return pick("Read the Rest Now", "Tout lire maintenant");
}

std::string readTheRestHelp(int64_t pages) {
    // Counts 45/600 of a minute a page, or 4.5 seconds, and adding 599 before the whole division
    // rounds up. 100 pages give (4500 + 599) / 600 = 8 minutes for 7.5, and 40 pages give exactly
    // 3. With 0 pages the division yields 0, which max raises to 1. The type is spelled out for
    // max because the literal 1 is an int and the two arguments would not deduce to one type.
    const int64_t minutes = std::max<int64_t>(1, (pages * 45 + 599) / 600);
    const std::string p = std::to_string(pages);
    const std::string m = std::to_string(minutes);
    return pick("Reads the " + p + " pages left now, at the Internet Archive’s pace: about " + m + " min.",
                "Lit maintenant les " + p + " pages qui restent, au rythme de l'Internet Archive : environ " +
                    m + " min.");
}

std::string readingPages(int64_t read, int64_t total) {
    return pick(fmt::format("Reading {} of {}…", read, total),
                fmt::format("Lecture : {} sur {}…", read, total));
}

std::string allRead(int64_t count) {
    // One page needs a sentence of its own: "All 1 pages" would be wrong in English, and the
    // French article and verb change as well.
    if (count == 1)
        return pick("The page is read.", "La page est lue.");
    const std::string n = std::to_string(count);
    return pick("All " + n + " pages read.", "Les " + n + " pages sont lues.");
}

std::string stoppedReading(int64_t read, int64_t total) {
    const std::string r = std::to_string(read);
    const std::string t = std::to_string(total);
    // Splits by language for the same reason as pagesLeft(): the French noun and participle agree
    // with the number read, singular for 0 and 1, while the English wording stays the same.
    if (!french())
        return "Stopped: " + r + " of " + t + " pages read. The others come after the next measurements.";
    return "Arrêté : " + r + (read <= 1 ? " page lue sur " : " pages lues sur ") + t +
           ". Les autres arrivent après les prochaines mesures.";
}

std::string added() {
    return pick("first seen", "première apparition");
}

std::string monthName(std::string_view month) {
    // A month such as "2024-03" is no full day, so "-01" completes it to "2024-03-01" for the
    // parser; the added day never shows, since the pattern below prints only month and year. Text
    // that doesn't parse is returned as it came.
    std::optional<Day> first = Day::parse(std::string(month) + "-01");
    if (!first)
        return std::string(month);
    return format(*first, "MMM yyyy");
}

// Gives one sentence for a source's status. The source matters in just two cases, a failure and a
// missing connection; the other kinds have a fixed text.
std::string state(const std::optional<HistoryStatus>& status, HistorySource source) {
    if (!status)
        return notYet();
    switch (status->kind()) {
        case HistoryStatusKind::ready: {
            std::optional<std::string> last = status->lastDay();
            // The last day may be absent or may not parse, and both end as an empty optional, so a
            // ready source without a usable day says that there is nothing yet instead of showing
            // a broken date.
            std::optional<Day> day = last ? Day::parse(*last) : std::nullopt;
            if (!day)
                return nothingYet();
            return readUpTo(date(*day));
        }
        case HistoryStatusKind::failed:
            // A failed status may carry no code; value_or keeps that from throwing, and failure()
            // has a sentence for codes it doesn't know.
            return failure(status->failure().value_or(""), source);
        case HistoryStatusKind::notConnected:
            // Only the App Store source gets the key instructions; the other branch explains the
            // service account and the reports' address.
            return source == HistorySource::appStoreSearch ? appleNotConnected() : playNotConnected();
        case HistoryStatusKind::preparing:
            return applePreparing();
        case HistoryStatusKind::roleMissing:
            return appleRoleMissing();
        case HistoryStatusKind::permissionMissing:
            return playPermissionMissing();
        case HistoryStatusKind::reading:
            return archiveReading();
        case HistoryStatusKind::noCaptures:
            return archiveNoCaptures();
    }
    // Each case above returns, so this is reached only by a kind outside them. It keeps a value on
    // every path if a kind is added without a case.
    return notYet();
}

std::string term() {
    return pick("Term", "Terme");
}

std::string bucketTitle() {
    return pick("Google Play Reports", "Rapports Google Play");
}

std::string bucketHelp() {
    return pick(
        "In the Play Console, open Download reports › Statistics, click “Copy Cloud Storage URI” and paste "
        "it here.",
        "Dans la Play Console, ouvre Télécharger les rapports › Statistiques, clique sur « Copier l'URI "
        "Cloud Storage » et colle-la ici.");
}

std::string bucketInvalid() {
    // Only words the refusal; the prefix quoted here is the one bucketExample() shows, so the two
    // must change together.
    return pick(
        "This isn't a Play Console reports address: it starts with gs://pubsite_prod_.",
        "Ce n'est pas une adresse de rapports de la Play Console : elle commence par gs://pubsite_prod_.");
}

std::string bucketSaved() {
    // Saving doesn't promise an immediate read: the wording sets the same expectation as notYet().
    return pick("Saved: read after the next measurement.", "Enregistré : lu après la prochaine mesure.");
}

std::string save() {
    return pick("Save", "Enregistrer");
}

std::string bucketExample() {
    // An address reads the same in both languages, so there is no pick(). The ellipsis stands for
    // the part that differs from one account to another.
    return "gs://pubsite_prod_…";
}

std::string competitorLead() {
    return pick(
        "Each version of this app's listing that the store and the Internet Archive kept, and when it "
        "changed.",
        "Chaque version de la fiche de cette app que le store et l'Internet Archive ont gardée, et quand "
        "elle a changé.");
}

}  // namespace quorvel::Strings::StoreHistory
