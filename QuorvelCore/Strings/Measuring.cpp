/*
 * Builds the sentences about background measuring that has stopped, from the notices to the
 * banner's title, detail and button, and the lines shown beside old figures. Each text is an
 * English and French pair given to pick, with its variable parts joined in first. title() and
 * detail() read the same MeasuringProblem, while button() reads a MeasuringFix; button labels come
 * from shared functions, so the sentence and the button it names stay the same. Keychain texts go
 * through keyName(), which turns stored account names into words for the user. No state is kept.
 * The "2 hours" is plain text repeated in several sentences, so a new interval means editing each
 * of them.
 */
#include "QuorvelCore/Strings/Measuring.h"

#include "QuorvelCore/Strings/Move.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Strings/Toolbar.h"
#include "QuorvelCore/Vocabulary/MakerAddresses.h"

#include <fmt/format.h>
#include <algorithm>

namespace quorvel::Strings::Measuring {

// Worded as a clause, lower case and without a final stop, so that it fits after the colon in
// stoppedNote().
std::string offlineReason() {
    return pick("the computer was offline each time it tried",
                "l'ordinateur était hors ligne à chaque essai");
}

// `why` lands between a colon and a full stop, so it must be a clause without its own final stop.
// With no day and offlineReason(), the English reads "Nothing measured yet: the computer was
// offline each time it tried. Keldra tries again every 2 hours."
std::string stoppedNote(const std::optional<Day>& since, std::string_view why) {
    // Copied because a string_view can't be joined to a std::string with + in C++20.
    const std::string text(why);
    if (!since)
        return pick("Nothing measured yet: " + text + ". Keldra tries again every 2 hours.",
                    "Rien n'a encore été mesuré : " + text + ". Keldra réessaie toutes les 2 heures.");
    // Reached only when a day is known; the check above makes the dereference valid.
    const std::string day = format(*since, "d MMMM");
    return pick(
        "Nothing measured since " + day + ": " + text + ". Keldra tries again every 2 hours.",
        "Rien n'a été mesuré depuis le " + day + " : " + text + ". Keldra réessaie toutes les 2 heures.");
}

// Tests run from the known accounts down to a general phrase, so an account that matches none of
// them still gives a readable sentence and its raw name is never shown.
std::string keyName(std::string_view account) {
    // The colon is part of the prefix: "appstoreconnect:abc" matches, "appstoreconnect2" does not
    // and falls through to the general phrase. Accounts that differ only after the colon all get
    // the same name, which distinctKeyNames() relies on to merge them.
    if (account == "appstoreconnect" || account.starts_with("appstoreconnect:"))
        return pick("your App Store Connect key", "ta clé App Store Connect");
    if (account == "googleplay")
        return pick("your Google Play key", "ta clé Google Play");
    if (account == "appleads")
        return pick("your Apple Ads key", "ta clé Apple Ads");
    if (account == "alerts.webhook")
        return pick("your alerts’ address", "l'adresse de tes alertes");
    // Two different unknown accounts both end here, so a list of keys mentions this phrase once.
    return pick("a key Keldra keeps", "une clé gardée par Keldra");
}

// For one account only; several go through keyNames() or keychainDetail(). Both forms send the
// user to open Keldra, but a locked keychain is given as a passing state, while the other form
// asks the user to grant access.
std::string keychainNote(std::string_view account, bool locked) {
    const std::string key = keyName(account);
    if (locked)
        return pick(
            "Measuring stopped: your login keychain was locked, so Keldra’s daily measurement couldn’t "
            "read " +
                key + ". Open Keldra to measure again.",
            "La mesure s'est arrêtée : ton trousseau de session était verrouillé, la mesure quotidienne "
            "d'Keldra n'a pas pu lire " +
                key + ". Ouvre Keldra pour mesurer à nouveau.");
    return pick("Measuring stopped: Keldra’s daily measurement can’t read " + key +
                    " in the Keychain. Open Keldra to let it.",
                "La mesure s'est arrêtée : la mesure quotidienne d'Keldra n'arrive pas à lire " + key +
                    " dans le trousseau. Ouvre Keldra pour l'y autoriser.");
}

namespace {

// Compares the names the user would see, not the accounts, and keeps the order of first
// appearance. {"appstoreconnect:a", "googleplay", "appstoreconnect:b"} gives two names: the App
// Store Connect key, then the Google Play key. The size of the result is therefore the count that
// keychainDetail() expects.
std::vector<std::string> distinctKeyNames(const std::vector<std::string>& accounts) {
    std::vector<std::string> names;
    for (const std::string& account : accounts) {
        std::string name = keyName(account);
        // The search must come before the move, which leaves `name` unspecified. A linear search
        // keeps the order, which a sorted set would lose.
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    }
    return names;
}

}  // namespace

std::string keyNames(const std::vector<std::string>& accounts) {
    return Strings::list(distinctKeyNames(accounts));
}

// Used both as the button for the reinstall fix and inside detail(), so a new wording reaches both
// at once. It must read well inside a sentence, as in "Set Up Measuring sets it up and measures
// now."
std::string setUp() {
    return pick("Set Up Measuring", "Installer la mesure");
}

// Quoted by keychainDetail() and returned by button() for resaveKeys; the user looks for the
// button by this exact wording.
std::string fixKeychain() {
    return pick("Fix Keychain Access", "Réparer l'accès au trousseau");
}

// Picks one of four texts in a fixed order: locked, then blocking, then one key or several.
// `names` is used only by the first two and `count` only by the last two. For example, locked with
// blocking false and count 2 still gives the locked text.
std::string keychainDetail(std::string_view names, int64_t count, bool locked, bool blocking) {
    const std::string fix = fixKeychain();
    const std::string listed(names);
    // Tested first because unlocking is the cure here whether or not the refusal blocks all
    // measuring; testing `blocking` first would tell the user to change access rights on a
    // keychain that is merely locked.
    if (locked)
        return pick(
            "Your login keychain was locked when Keldra measured, so it couldn’t read " + listed + ". " +
                fix +
                " unlocks it (macOS asks for your password) and measures. If macOS asks for your "
                "keychain password after each login, it differs from your login password: change it in "
                "Keychain Access so they match.",
            "Ton trousseau de session était verrouillé quand Keldra a mesuré : il n'a pas pu lire " + listed +
                ". « " + fix +
                " » le déverrouille (macOS demande ton mot de passe) et mesure. Si macOS te demande le "
                "mot de passe du trousseau après chaque ouverture de session, il diffère de ton mot de "
                "passe de session : change-le dans Trousseaux d'accès pour qu'ils soient identiques.");
    // Nothing can be measured without these keys, so the text says which ones and why, and leaves
    // out the "Ranks are still measured" of the forms below.
    if (blocking)
        return pick(
            "The daily measurement can’t read " + listed +
                " in the Keychain: macOS lets only this window read it. " + fix +
                " stores it again for both, then measures. If macOS asks for your login password, "
                "choose Always Allow.",
            "La mesure quotidienne n'arrive pas à lire " + listed +
                " dans le trousseau : macOS ne laisse que cette fenêtre la lire. « " + fix +
                " » l'enregistre à nouveau pour les deux, puis mesure. Si macOS demande ton mot de passe "
                "de session, choisis « Toujours autoriser ».");
    // The keys are not named from here on because title() already names them for a refusal that
    // doesn't block. `count` is of different names, so two App Store Connect accounts count as 1
    // and read "this key".
    if (count == 1)
        return pick("Ranks are still measured; what needs this key waits. " + fix +
                        " stores it again so the daily measurement can read it. If macOS asks for your login "
                        "password, choose Always Allow.",
                    "Les positions sont toujours mesurées ; ce qui a besoin de cette clé attend. « " + fix +
                        " » l'enregistre à nouveau pour que la mesure quotidienne puisse la lire. Si macOS "
                        "demande ton mot de passe de session, choisis « Toujours autoriser ».");
    // Any count other than 1 takes the plural.
    return pick("Ranks are still measured; what needs these keys waits. " + fix +
                    " stores them again so the daily measurement can read them. If macOS asks for your login "
                    "password, choose Always Allow.",
                "Les positions sont toujours mesurées ; ce qui a besoin de ces clés attend. « " + fix +
                    " » les enregistre à nouveau pour que la mesure quotidienne puisse les lire. Si macOS "
                    "demande ton mot de passe de session, choisis « Toujours autoriser ».");
}

// The order of the tests matters: a keychain refusal that doesn't block comes first, since
// "Measuring stopped" would be false while ranks are still measured. Next comes a measurement that
// never happened, and only then the wording by day.
std::string title(const MeasuringProblem& problem, Instant now) {
    // The pointer is null when the problem is of another kind, and a blocking refusal is passed
    // over on purpose: it stops everything, so it is titled by day like the other problems.
    if (const auto* keychain = problem.kind.keychainRefusal(); keychain && !keychain->blocking)
        return pick("The daily measurement can’t read " + keyNames(keychain->accounts),
                    "La mesure quotidienne n'arrive pas à lire " + keyNames(keychain->accounts));
    if (!problem.lastMeasured)
        return pick("Measuring isn’t running", "La mesure ne tourne pas");
    // One calendar is used for both days and for the step back, so that they are cut at the same
    // midnight.
    const Calendar calendar = Calendar::current();
    const Day last = Day::of(*problem.lastMeasured, calendar);
    const Day today = Day::of(now, calendar);
    if (last == today)
        return pick("Measuring stopped today", "La mesure s'est arrêtée aujourd'hui");
    // Compares days, not hours: measured at 00:10 on Monday and shown at 23:50 on Tuesday is still
    // "yesterday", though almost 48 hours have passed.
    if (last == today.adding(-1, calendar))
        return pick("Measuring stopped yesterday", "La mesure s'est arrêtée hier");
    // Takes the days before yesterday, and also a last day later than today, as when the
    // computer's clock was set back.
    const std::string day = format(last, "EEEE d MMMM");
    return pick("Measuring stopped on " + day, "La mesure s'est arrêtée le " + day);
}

// lastMeasured isn't read here; title() has already said when. Button names are fetched from the
// functions that button() returns, so that text and button agree.
std::string detail(const MeasuringProblem& problem) {
    using Name = MeasuringProblem::Kind::Name;
    const std::string measureNow = Toolbar::measureNow();
    const std::string setUpLabel = setUp();
    const std::string support(MakerAddresses::support);
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a kind is added.
    switch (problem.kind.name()) {
        case Name::keychain: {
            // Dereferenced without a test, unlike in title(): this relies on keychainRefusal()
            // being non-null whenever the kind's name is keychain.
            const auto* keychain = problem.kind.keychainRefusal();
            // The names are worked out once and serve for both the list and the count. Passing
            // accounts.size() instead would give a plural for two accounts that share one name.
            const auto names = distinctKeyNames(keychain->accounts);
            return keychainDetail(Strings::list(names), static_cast<int64_t>(names.size()), keychain->locked,
                                  keychain->blocking);
        }
        case Name::failed: {
            const std::optional<std::string>& message = problem.kind.failure()->message;
            // The message goes between a colon and a full stop, so it should carry no final stop.
            // Without a message, a sentence with no colon is used instead.
            if (message)
                return pick("The last daily measurement failed: " + *message +
                                ". It tries again every 2 hours; " + measureNow +
                                " tries at once. If it keeps failing, write to " + support + ".",
                            "La dernière mesure quotidienne a échoué : " + *message +
                                ". Elle réessaie toutes les 2 heures ; « " + measureNow +
                                " » essaie tout de suite. Si ça continue, écris à " + support + ".");
            return pick(
                "The last daily measurement stopped on an error. It tries again every 2 hours; " +
                    measureNow + " tries at once. If it keeps stopping, write to " + support + ".",
                "La dernière mesure quotidienne s'est arrêtée sur une erreur. Elle réessaie toutes les 2 "
                "heures ; « " +
                    measureNow + " » essaie tout de suite. Si ça continue, écris à " + support + ".");
        }
        // The button named is the one from the Move texts, since moving the application also sets
        // up the daily measurement.
        case Name::outsideApplications:
            return pick(
                "Keldra runs from outside Applications, so nothing measures while this window is closed. " +
                    Move::move() + " puts it there and sets up the daily measurement.",
                "Keldra tourne hors du dossier Applications : rien ne mesure quand cette fenêtre est "
                "fermée. « " +
                    Move::move() + " » l'y range et installe la mesure quotidienne.");
        case Name::backgroundOff:
            return pick(
                "macOS doesn’t let Keldra run in the background. Open System Settings › General › Login "
                "Items and turn on Keldra under Allow in the Background.",
                "macOS n'autorise pas Keldra à tourner en arrière-plan. Ouvre Réglages Système › Général "
                "› Ouverture et active Keldra sous « Autoriser en arrière-plan ».");
        case Name::notInstalled:
            return pick(
                "The daily measurement isn’t set up on this computer, so nothing measures while this "
                "window is closed. " +
                    setUpLabel + " sets it up and measures now.",
                "La mesure quotidienne n'est pas installée sur cet ordinateur : rien ne mesure quand "
                "cette fenêtre est fermée. « " +
                    setUpLabel + " » l'installe et mesure tout de suite.");
        // The program is gone but the setup remains, so the text offers setUp() to point the
        // existing measurement at the running copy.
        case Name::programMissing:
            return pick("The daily measurement runs a copy of Keldra that isn’t there any more. " +
                            setUpLabel + " points it at this one and measures now.",
                        "La mesure quotidienne lance une copie d'Keldra qui n'est plus là. « " + setUpLabel +
                            " » la fait pointer sur celle-ci et mesure tout de suite.");
        // Setting up again may not be enough here, so this text also gives the command for
        // checking the user's systemd.
        case Name::notLoaded:
            return pick(
                "systemd isn’t running the daily measurement. " + setUpLabel +
                    " loads it again and measures now; if it stops again, check that your user’s systemd "
                    "is running (systemctl --user status).",
                "systemd ne lance pas la mesure quotidienne. « " + setUpLabel +
                    " » la recharge et mesure tout de suite ; si elle s'arrête encore, vérifie que le "
                    "systemd de ton utilisateur tourne (systemctl --user status).");
        case Name::offline:
            return pick(
                "The computer was offline each time the daily measurement tried. It measures as soon as "
                "the computer is online; " +
                    measureNow + " tries at once.",
                "L'ordinateur était hors ligne à chaque essai de la mesure quotidienne. Elle mesure dès "
                "qu'il est en ligne ; « " +
                    measureNow + " » essaie tout de suite.");
        // Nothing more is known about the cause, so control leaves the switch for the general text
        // below, which only gives the conditions for a run.
        case Name::silent:
            break;
    }
    return pick(
        "The daily measurement hasn’t run since. It runs every 2 hours while the computer is on and "
        "you’re logged in; " +
            measureNow + " runs it at once.",
        "La mesure quotidienne n'a pas tourné depuis. Elle tourne toutes les 2 heures quand "
        "l'ordinateur est allumé et ta session ouverte ; « " +
            measureNow + " » la lance tout de suite.");
}

// Takes the fix rather than the problem, so the caller must pass the fix that belongs to the
// problem shown; otherwise the button differs from the one detail() names.
std::string button(const MeasuringFix& fix) {
    switch (fix.kind()) {
        case MeasuringFix::Kind::resaveKeys:
            return fixKeychain();
        case MeasuringFix::Kind::moveToApplications:
            return Move::move();
        case MeasuringFix::Kind::openLoginItems:
            return pick("Open Login Items", "Ouvrir les réglages d'ouverture");
        case MeasuringFix::Kind::reinstall:
            return setUp();
        // Leaves the switch for the last return, which gives the function a value on every path
        // and makes "measure now" the fallback label.
        case MeasuringFix::Kind::measureNow:
            break;
    }
    return Toolbar::measureNow();
}

std::string fixing() {
    return pick("Fixing…", "Réparation…");
}

std::string keysStoredAgain() {
    return pick("Keychain access fixed: the daily measurement is measuring now.",
                "Accès au trousseau réparé : la mesure quotidienne mesure maintenant.");
}

// `why` is placed before a full stop, so it should have none of its own. The accounts are reduced
// to different names by keyNames(), so a key that failed under two accounts is mentioned once.
std::string keysNotStoredAgain(const std::vector<std::string>& accounts, std::string_view why) {
    return pick(fmt::format("Keychain access couldn’t be fixed for {}: {}. Try again, and choose Always "
                            "Allow when macOS asks.",
                            keyNames(accounts), why),
                fmt::format("L'accès au trousseau n'a pas pu être réparé pour {} : {}. Réessaie, et choisis "
                            "« Toujours autoriser » quand macOS le demande.",
                            keyNames(accounts), why));
}

std::string setUpAgain() {
    return pick("The daily measurement is set up again: it is measuring now.",
                "La mesure quotidienne est réinstallée : elle mesure maintenant.");
}

// The short day keeps this to one line; measuredOnHelp() gives the same day in full with its
// weekday.
std::string measuredOn(const Day& day) {
    return pick(fmt::format("Measured on {} · measuring stopped", shortDay(day)),
                fmt::format("Mesuré le {} · mesure arrêtée", shortDay(day)));
}

// With a label the sentence goes on after a comma, hence the small "on"; without one it opens with
// a capital "On". That is why these are two whole texts and not one with an optional prefix.
std::string scaleScope(const std::optional<std::string>& label, const Day& day) {
    const std::string when = shortDay(day);
    if (label)
        return pick(*label + ", on " + when +
                        ", the last day measured. Rank 1 on the left; each line is one keyword.",
                    *label + ", le " + when +
                        ", dernier jour mesuré. La 1re place à gauche ; chaque trait est un mot-clé.");
    return pick("On " + when + ", the last day measured. Rank 1 on the left; each line is one keyword.",
                "Le " + when + ", dernier jour mesuré. La 1re place à gauche ; chaque trait est un mot-clé.");
}

// Points the reader to the banner for the cause, so it makes sense only where that banner is
// shown.
std::string measuredOnHelp(const Day& day) {
    const std::string when = format(day, "EEEE d MMMM");
    return pick("These figures are from " + when +
                    ", the last day measured. The banner at the top says why measuring stopped.",
                "Ces chiffres datent du " + when +
                    ", le dernier jour mesuré. Le bandeau en haut dit pourquoi la mesure s'est arrêtée.");
}

// Only 1 has its own text; 0 takes the plural form with the larger numbers.
std::string topTenOn(int64_t n, const Day& day) {
    const std::string when = format(day, "d MMMM");
    if (n == 1)
        return pick("1 keyword in the top 10 on " + when + ", the last day measured",
                    "1 mot-clé dans le top 10 le " + when + ", le dernier jour mesuré");
    return pick(fmt::format("{} keywords in the top 10 on {}, the last day measured", n, when),
                fmt::format("{} mots-clés dans le top 10 le {}, le dernier jour mesuré", n, when));
}

}  // namespace quorvel::Strings::Measuring
