/*
 * Supplies the wording of the settings page: waking the PC, filling missed days, language,
 * schedule, notifications, keys, data and the AI assistant. Most functions give pick an English
 * and a French text and return its choice; those with a time, a schedule or a message format it
 * into both first. Nothing is stored or checked here, so a sentence that promises a behaviour or
 * quotes a number has to be kept in step by hand with the code that carries it out. The label
 * function at the end turns a LanguageChoice into the name shown for it.
 */
#include "QuorvelCore/Strings/Settings.h"

#include "QuorvelCore/Strings/Sidebar.h"
#include "QuorvelCore/Strings/Strings.h"

#include <fmt/format.h>

namespace quorvel::Strings::Settings {

std::string languageSystem() {
    // languageNote quotes both of these words to explain the choice, so a change here has to be
    // made there too, or the note would name an option that the page doesn't show.
    return pick("System", "Comme le PC");
}

// Not to be confused with backups(): this one is about measuring while the PC is off, that one
// about saved copies of the data.
std::string backup() {
    return pick("Measured When Your PC Is Off", "Mesuré quand ton PC est éteint");
}

std::string wakeToggle() {
    return pick("Wake my PC to measure", "Réveiller mon PC pour mesurer");
}

std::string wakeNote() {
    // Adjacent literals are joined with nothing between them, so each piece that ends inside a
    // sentence keeps its trailing space; without it two words would run together. The minute's
    // delay is plain text here, not read from the schedule.
    return pick(
        "Asleep at the measurement's time, your PC wakes a minute later, measures, then sleeps again; a "
        "desktop PC even turns on. Linux asks for your password once. On battery, a closed MacBook stays "
        "asleep: it measures as soon as it's open.",
        "Endormi à l'heure de la mesure, ton PC se réveille une minute plus tard, mesure, puis se rendort ; "
        "un PC de bureau s'allume même. Linux demande ton mot de passe une seule fois. Sur batterie, un "
        "MacBook fermé reste endormi : il mesure dès qu'il est rouvert.");
}

// The time goes into both languages exactly as given, so the caller has to format it for the
// reader first.
std::string wakeOn(std::string_view time) {
    return pick(fmt::format("Your PC wakes at {} every day.", time),
                fmt::format("Ton PC se réveille à {} chaque jour.", time));
}

std::string wakeTaken(std::string_view schedule) {
    // The existing schedule is shown in brackets as passed in. The sentence promises that it is
    // left alone, so this text belongs only to a path that writes no wake of its own.
    return pick(fmt::format("Your PC already has a wake schedule ({}): Keldra leaves it as it is.", schedule),
                fmt::format("Ton PC a déjà un réveil programmé ({}) : Keldra le laisse tel quel.", schedule));
}

// Both parameters have the same type, so swapping them would compile and reverse the meaning. The
// present wake comes first: "07:01" and "09:00" give "Your PC still wakes at 07:01, but the
// measurement is now at 09:00." wakeMove words the button that offers the new time.
std::string wakeBehind(std::string_view wake, std::string_view measurement) {
    return pick(
        fmt::format("Your PC still wakes at {}, but the measurement is now at {}.", wake, measurement),
        fmt::format("Ton PC se réveille encore à {}, mais la mesure est maintenant à {}.", wake,
                    measurement));
}

std::string wakeMove(std::string_view time) {
    return pick(fmt::format("Move the Wake to {}", time), fmt::format("Déplacer le réveil à {}", time));
}

// Kept apart from wakeFailed: here the password wasn't given and nothing changed, while wakeFailed
// reports a refusal with its message.
std::string wakeCancelled() {
    return pick("Nothing changed: the password wasn't given.",
                "Rien n'a changé : le mot de passe n'a pas été donné.");
}

std::string wakeFailed(std::string_view message) {
    // The message is inserted untranslated, so a French sentence can end in English words. Braces
    // inside it do no harm to the formatting, since fmt reads placeholders only in the format
    // string.
    return pick(fmt::format("Linux refused: {}", message), fmt::format("Linux a refusé : {}", message));
}

std::string backupToggle() {
    return pick("Fill the days my PC misses, with the Keldra network",
                "Remplir les jours où mon PC ne mesure pas, avec le réseau Keldra");
}

std::string backupReset() {
    // States as a fact that the switch is now off, so it may be shown only after that value has
    // been written. backupResetAsGone differs only in the cause, a missing file instead of a
    // damaged one.
    return pick(
        "Switched off when Keldra’s damaged settings file was started anew: it no longer showed your "
        "choice. Switch it on again if you want it.",
        "Éteint quand le fichier de réglages abîmé d'Keldra a été recommencé : il ne montrait plus ton "
        "choix. Rallume-le si tu le veux.");
}

std::string backupResetAsGone() {
    return pick(
        "Switched off when Keldra’s settings file, found missing, was started anew: it no longer showed "
        "your choice. Switch it on again if you want it.",
        "Éteint quand le fichier de réglages d'Keldra, introuvable, a été recommencé : il ne montrait plus "
        "ton choix. Rallume-le si tu le veux.");
}

std::string backupNote() {
    // Tells the user what is shared and what never is. A change to the data that is sent, or to
    // which store a server searches, has to be reflected in both languages here.
    return pick(
        "Every PC shares the result lists of the searches it does anyway. On a day yours misses, it takes "
        "back the lists other PCs read for the same searches, and the Google Play ones Keldra's server read "
        "when no PC did; those days say so. A keyword you add comes with the days the network already has. "
        "Only search words, countries and the stores' public lists are shared, never your apps, your "
        "listings or your keys, and your PC never searches for someone else. The App Store is never searched "
        "from a server: Apple refuses it.",
        "Chaque PC partage les listes de résultats des recherches qu'il fait de toute façon. Un jour où le "
        "tien ne mesure pas, il reprend les listes que d'autres PC ont lues pour les mêmes recherches, et "
        "celles de Google Play lues par le serveur d'Keldra quand aucun PC ne l'a fait ; ces jours-là le "
        "disent. Un mot-clé que tu ajoutes arrive avec les jours que le réseau a déjà. Seuls des mots, des "
        "pays et les listes publiques des stores sont partagés, jamais tes apps, tes fiches ni tes clés, et "
        "ton PC ne cherche jamais pour quelqu'un d'autre. L'App Store n'est jamais cherché depuis un serveur "
        ": Apple le refuse.");
}

std::string language() {
    return pick("Language", "Langue");
}

std::string languageNote() {
    return pick(
        "Keldra switches language the next time it opens. “System” follows the first of the PC’s languages "
        "that is English or French.",
        "Keldra change de langue à sa prochaine ouverture. « Comme le PC » suit la première langue du PC qui "
        "est le français ou l'anglais.");
}

std::string languageReset() {
    // Unlike the two backup notes, this one names only the damaged file as the cause.
    return pick(
        "Set back to the system’s language when Keldra’s damaged settings file was started anew: it no "
        "longer showed your choice. Choose it again if you want it.",
        "Revenue à la langue du PC quand le fichier de réglages abîmé d'Keldra a été recommencé : il ne "
        "montrait plus ton choix. Choisis-la de nouveau si tu la veux.");
}

std::string dailyMeasurement() {
    return pick("Daily Measurement", "Mesure quotidienne");
}

std::string apply() {
    return pick("Apply", "Appliquer");
}

std::string applying() {
    return pick("Applying…", "Réglage en cours…");
}

std::string scheduleNote() {
    // The 2-hour interval is written into both texts, so changing the real schedule leaves this
    // note behind unless it is edited as well.
    return pick(
        "At this time, at login, then every 2 hours until the day is done. If your PC stays off all day, the "
        "Keldra network fills that day when it can; otherwise it shows hatched, with its reason.",
        "À cette heure, à l'ouverture de session, puis toutes les 2 heures si la journée n'est pas finie. Si "
        "ton PC reste éteint toute la journée, le réseau Keldra la remplit quand c'est possible ; sinon elle "
        "apparaît hachurée, avec sa raison.");
}

std::string notifications() {
    // The word is the same in English and French, so pick isn't needed.
    return "Notifications";
}

std::string notificationsNote() {
    // Lists which events alert at once and which wait for the daily summary. Moving an event from
    // one group to the other makes this sentence untrue until both texts follow.
    return pick(
        "An alert right away if a store changes format or blocks, if a country becomes suspect, or if days "
        "are missing. The rest: one summary a day, and nothing on quiet days.",
        "Une alerte tout de suite si un store change de format ou bloque, si un pays devient douteux, si des "
        "jours manquent. Le reste : un seul résumé par jour, et rien les jours calmes.");
}

std::string openNotificationSettings() {
    return pick("Open Notification Settings", "Ouvrir les réglages de notifications");
}

std::string appleAds() {
    return pick("Apple Ads (Official Keyword Popularity)", "Apple Ads (popularité officielle des mots)");
}

std::string keysSaved() {
    // The French text puts "dans le" before keychainWord(), so that word has to be one that reads
    // correctly after "le"; saveInKeychain, keysStay and keySaved depend on the same thing.
    return pick(fmt::format("Keys saved in the {}.", keychainWord()),
                fmt::format("Clés enregistrées dans le {}.", keychainWord()));
}

// The trailing underscore is needed because delete is a C++ keyword and can't name a function.
std::string delete_() {
    return pick("Delete", "Supprimer");
}

std::string privateKey() {
    return pick("Private Key (PEM)", "Clé privée (PEM)");
}

std::string saveInKeychain() {
    return pick(fmt::format("Save in {}", keychainWord()),
                fmt::format("Enregistrer dans le {}", keychainWord()));
}

std::string adsKeysSaved() {
    return pick("Apple Ads keys saved.", "Clés Apple Ads enregistrées.");
}

std::string keysStay() {
    // The two adjacent literals become one format string before fmt sees it, so the single
    // placeholder is filled from the one keychainWord() argument after them.
    return pick(
        fmt::format("The keys stay in the {}: sealed in files only you can read, never shown after they’re "
                    "entered.",
                    keychainWord()),
        fmt::format("Les clés restent dans le {} : scellées dans des fichiers que toi seul peux lire, jamais "
                    "affichées après saisie.",
                    keychainWord()));
}

std::string keySaved() {
    return pick(fmt::format("Key saved in the {}.", keychainWord()),
                fmt::format("Clé enregistrée dans le {}.", keychainWord()));
}

std::string save() {
    return pick("Save", "Enregistrer");
}

std::string data() {
    return pick("Data", "Données");
}

// The name says Finder, but the text speaks of a folder; go by the text when choosing where to use
// it.
std::string showInFinder() {
    return pick("Show in Folder", "Afficher dans le dossier");
}

std::string backups() {
    return pick("Backups", "Sauvegardes");
}

std::string exportHistoryHelp() {
    // Describes the layout of the exported file, one row per app, keyword and day, so a change to
    // the rows or the format has to be repeated here.
    return pick(
        "A file that opens as it is in Excel, Numbers or Google Sheets: one row per app, keyword and day.",
        "Un fichier qui s'ouvre tel quel dans Excel, Numbers ou Google Sheets : une ligne par app, mot et "
        "jour.");
}

std::string dataNote() {
    // The 30 backups and 90 days are literals inside the text. Changing how long either is kept
    // doesn't change what the user reads here.
    return pick(
        "Local SQLite, one backup a day (30 kept), the stores’ raw answers kept 90 days to read a day again "
        "if a reader changes.",
        "SQLite local, une sauvegarde par jour (30 gardées), les réponses brutes des stores gardées 90 jours "
        "pour relire une journée si un lecteur change.");
}

std::string aiAssistant() {
    return pick("AI Assistant", "Assistant IA");
}

std::string aiAssistantNote() {
    // Ends in a colon because the text to paste is expected right below it; that text isn't part
    // of the string.
    return pick(
        "Your AI assistant can read your ranks, find keyword ideas, and add keywords or competitors to "
        "measure. Add this to its MCP servers:",
        "Ton assistant IA peut lire tes positions, trouver des idées de mots-clés et ajouter des mots-clés "
        "ou des concurrents à mesurer. Ajoute ceci à ses serveurs MCP :");
}

std::string copy() {
    return pick("Copy", "Copier");
}

std::string copied() {
    return pick("Copied", "Copié");
}

std::string title() {
    // Taken from the sidebar's own text, so the page title and the sidebar entry can't drift apart
    // when one is reworded.
    return Strings::Sidebar::settings();
}

}  // namespace quorvel::Strings::Settings

namespace quorvel {

std::string label(LanguageChoice choice) {
    // There is no default case, so a compiler that checks switches over enums can warn when a new
    // choice is added and left out here.
    switch (choice) {
        case LanguageChoice::system:
            return Strings::Settings::languageSystem();
        case LanguageChoice::english:
            // Each language is named in itself, without pick, so people can find theirs even when
            // the interface is in a language they can't read.
            return "English";
        case LanguageChoice::french:
            return "Français";
    }
    // Reached only by a value that is none of the cases above, such as an integer cast to the
    // enum. It falls back to the system wording, so the function returns a string on every path.
    return Strings::Settings::languageSystem();
}

}  // namespace quorvel
