// The store history page's texts, in both languages, byte for byte.
#include <gtest/gtest.h>

#include <optional>

#include "QuorvelCore/Strings/StoreHistory.h"
#include "support/TextCases.h"
#include "support/Values.h"

namespace quorvel {
namespace StringsStoreHistoryTests {

namespace Texts = Strings::StoreHistory;
using textcases::expectBothLanguages;

// Goes at the end of the failure sentences in FailureCodes that promise another try. It starts
// without a blank, so each text placed before it has to end with one. The rows for a busy archive,
// a damaged file, refused credentials, the keychain and a missing right leave it out, because
// those sentences already say what happens next or what to do.
const std::string retry = "Tried again after the next measurement.";
// The French half of the same ending. A row that adds retry to its English text has to add this
// one to its French text.
const std::string retryFr = "Nouvel essai après la prochaine mesure.";

// The line depends on the status and, for some statuses, on the source. An empty optional means
// nothing was recorded and gives a sentence of its own, different from a ready status without a
// day. A ready day has to exist in the calendar: 2024-02-30 has the right form but is no real
// date, so the row expects the same “Nothing yet.” as having no day.
TEST(StringsStoreHistory, StateLines) {
    using Texts::state;
    // Each row holds a label, a call, the English text and the French text, in that order. The
    // texts take no language argument, so the call is wrapped in a lambda and can be run once for
    // each language. The “failed” row expects the very sentence that FailureCodes expects for
    // “busy”, so a change of wording there has to be made in both tests. Long texts are
    // neighbouring literals that the compiler joins without adding anything, so the blank at the
    // end of a piece is part of the expected text.
    expectBothLanguages({
        {"nothing recorded", [] { return state(std::nullopt, HistorySource::archive); },
         "Read after the next measurement.", "Lu après la prochaine mesure."},
        {"ready, no day", [] { return state(HistoryStatus::ready(), HistorySource::appStoreSearch); },
         "Nothing yet.", "Rien pour l'instant."},
        {"ready, no real day",
         [] { return state(HistoryStatus::ready("2024-02-30"), HistorySource::playListing); }, "Nothing yet.",
         "Rien pour l'instant."},
        {"ready on the first",
         [] { return state(HistoryStatus::ready("2024-03-01"), HistorySource::playListing); },
         "Read up to 1 Mar 2024.", "Lu jusqu'au 1er mars 2024."},
        {"ready", [] { return state(HistoryStatus::ready("2024-03-12"), HistorySource::playListing); },
         "Read up to 12 Mar 2024.", "Lu jusqu'au 12 mars 2024."},
        {"not connected, apple",
         [] { return state(HistoryStatus::notConnected(), HistorySource::appStoreSearch); },
         "Add an App Store Connect key in Settings › Store Connections: Apple sends your search traffic "
         "since your "
         "app's first day.",
         "Ajoute une clé App Store Connect dans Réglages › Connexions aux stores : Apple envoie ton trafic "
         "de "
         "recherche depuis le premier jour de ton app."},
        {"not connected, archive",
         [] { return state(HistoryStatus::notConnected(), HistorySource::archive); },
         "Add your Google Play service account, then the reports' Cloud Storage address, in Settings › Store "
         "Connections.",
         "Ajoute ton compte de service Google Play, puis l'adresse Cloud Storage des rapports, dans Réglages "
         "› "
         "Connexions aux stores."},
        {"reading", [] { return state(HistoryStatus::reading(), HistorySource::archive); },
         "Reading the Internet Archive's pages, a few after each measurement.",
         "Lecture des pages de l'Internet Archive, quelques-unes après chaque mesure."},
        {"failed", [] { return state(HistoryStatus::failed("busy"), HistorySource::archive); },
         "The Internet Archive asked to slow down: Keldra goes on after the next measurement.",
         "L'Internet Archive a demandé de ralentir : Keldra reprend après la prochaine mesure."},
    });
}

// A code is either a fixed word or server(N), where N decides the sentence. 503 is quoted as
// “error 503”, while 0 stands for no reply and gives the same words as “unanswered”. When the
// brackets hold letters or nothing, the text falls back to “failed at the last try”, the sentence
// also used for an unknown code. “Offline” with a capital lands there too, so codes are matched by
// exact case.
TEST(StringsStoreHistory, FailureCodes) {
    using Texts::failure;
    // The source normally supplies the name in the sentence, but “busy” ignores it: the row passes
    // appStoreSearch and still expects the Internet Archive. For badCredentials the source also
    // changes what was refused, the service account’s key for Google Play and just the key for App
    // Store Connect. Apostrophes count as well: the English texts here use the curly one and the
    // French texts the straight one, so evening them out in one place makes a row fail.
    expectBothLanguages({
        {"server(503)", [] { return failure("server(503)", HistorySource::appStoreSearch); },
         "App Store Connect didn’t answer: its servers were unavailable (error 503). " + retry,
         "App Store Connect n'a pas répondu : ses serveurs étaient indisponibles (erreur 503). " + retryFr},
        {"server(0)", [] { return failure("server(0)", HistorySource::playListing); },
         "Google Play didn’t answer. " + retry, "Google Play n'a pas répondu. " + retryFr},
        {"server(abc)", [] { return failure("server(abc)", HistorySource::archive); },
         "The Internet Archive failed at the last try. " + retry,
         "L'Internet Archive a échoué au dernier essai. " + retryFr},
        {"server()", [] { return failure("server()", HistorySource::archive); },
         "The Internet Archive failed at the last try. " + retry,
         "L'Internet Archive a échoué au dernier essai. " + retryFr},
        {"busy whatever the source", [] { return failure("busy", HistorySource::appStoreSearch); },
         "The Internet Archive asked to slow down: Keldra goes on after the next measurement.",
         "L'Internet Archive a demandé de ralentir : Keldra reprend après la prochaine mesure."},
        {"offline", [] { return failure("offline", HistorySource::archive); },
         "This PC had no connection at the last try. " + retry,
         "Ce PC n'avait pas de connexion au dernier essai. " + retryFr},
        {"damaged file", [] { return failure("damagedFile", HistorySource::playListing); },
         "A file from Google Play arrived damaged: it is downloaded again after the next measurement.",
         "Un fichier de Google Play est arrivé abîmé : il est téléchargé à nouveau après la prochaine "
         "mesure."},
        {"bad credentials, play", [] { return failure("badCredentials", HistorySource::playListing); },
         "Google Play refused the service account’s key: it may have been revoked. Replace it in Settings › "
         "Store "
         "Connections.",
         "Google Play a refusé la clé du compte de service : elle a peut-être été révoquée. Remplace-la dans "
         "Réglages › Connexions aux stores."},
        {"bad credentials, apple", [] { return failure("badCredentials", HistorySource::appStoreSearch); },
         "App Store Connect refused the key: it may have been revoked. Replace it in Settings › Store "
         "Connections.",
         "App Store Connect a refusé la clé : elle a peut-être été révoquée. Remplace-la dans Réglages › "
         "Connexions aux stores."},
        {"keychain", [] { return failure("keychain", HistorySource::appStoreSearch); },
         "The PC’s protected storage didn’t give the App Store Connect key. Open Keldra once; if it keeps "
         "happening, add the key again in Settings › Store Connections.",
         "Le stockage protégé du PC n'a pas donné la clé App Store Connect. Ouvre Keldra une fois ; si ça "
         "continue, remets la clé dans Réglages › Connexions aux stores."},
        {"not allowed", [] { return failure("notAllowed", HistorySource::appStoreSearch); },
         "Only an Admin key can ask Apple for these reports. Create one in App Store Connect › Users and "
         "Access › "
         "Integrations.",
         "Seule une clé Admin peut demander ces rapports à Apple. Crée-en une dans App Store Connect › "
         "Utilisateurs et accès › Intégrations."},
        {"case matters", [] { return failure("Offline", HistorySource::playListing); },
         "Google Play failed at the last try. " + retry, "Google Play a échoué au dernier essai. " + retryFr},
        {"unanswered", [] { return failure("unanswered", HistorySource::appStoreSearch); },
         "App Store Connect didn’t answer. " + retry, "App Store Connect n'a pas répondu. " + retryFr},
    });
}

// Grouping of thousands differs from one text to the next. archiveDetail writes 1234 as 1,234 in
// English and with the narrow no-break space U+202F in French, while noChangeSoFar and pagesKept
// print plain 1234. The date given to archiveDetail is a finished string and goes in as it is,
// which is why “3 May 2021” stays English in the French text.
TEST(StringsStoreHistory, CountsAndPages) {
    // In pagesLeft, stoppedReading and readingPages the first number is the pages already read and
    // the second is the total. French takes the singular for 0 and 1, so pagesLeft(0, 12) gives “0
    // page lue sur 12.” and 2 is the first plural. English keeps “pages” in those rows, since the
    // word goes with the total of 12. A count of 1 can also replace the whole sentence:
    // noChangeSoFar(1) explains that a second page is needed before a change can show, and
    // allRead(1) drops the number.
    expectBothLanguages({
        {"archive detail grouped", [] { return Texts::archiveDetail(1234, "3 May 2021"); },
         "1,234 pages kept by the Internet Archive since 3 May 2021",
         "1\u202F234 pages gardées par l'Internet Archive depuis le 3 May 2021"},
        {"archive detail 1", [] { return Texts::archiveDetail(1, "3 May 2021"); },
         "1 page kept by the Internet Archive, 3 May 2021",
         "1 page gardée par l'Internet Archive, 3 May 2021"},
        {"no change so far ungrouped", [] { return Texts::noChangeSoFar(1234); },
         "The words people search with didn't change in the 1234 pages read so far.",
         "Les mots qu'on cherche n'ont pas changé dans les 1234 pages lues pour l'instant."},
        {"no change so far 1", [] { return Texts::noChangeSoFar(1); },
         "Only 1 page read so far: a change shows once a second one is read.",
         "1 seule page lue pour l'instant : un changement se voit à partir de la deuxième."},
        {"pages kept 1234", [] { return Texts::pagesKept(1234); }, "1234 pages kept by the Internet Archive",
         "1234 pages gardées par l'Internet Archive"},
        {"pages left 0", [] { return Texts::pagesLeft(0, 12); }, "0 of 12 pages read.", "0 page lue sur 12."},
        {"pages left 1", [] { return Texts::pagesLeft(1, 12); }, "1 of 12 pages read.", "1 page lue sur 12."},
        {"pages left 2", [] { return Texts::pagesLeft(2, 12); }, "2 of 12 pages read.",
         "2 pages lues sur 12."},
        {"stopped 1", [] { return Texts::stoppedReading(1, 9); },
         "Stopped: 1 of 9 pages read. The others come after the next measurements.",
         "Arrêté : 1 page lue sur 9. Les autres arrivent après les prochaines mesures."},
        {"stopped 5", [] { return Texts::stoppedReading(5, 9); },
         "Stopped: 5 of 9 pages read. The others come after the next measurements.",
         "Arrêté : 5 pages lues sur 9. Les autres arrivent après les prochaines mesures."},
        {"reading", [] { return Texts::readingPages(3, 40); }, "Reading 3 of 40…", "Lecture : 3 sur 40…"},
        {"all read 1", [] { return Texts::allRead(1); }, "The page is read.", "La page est lue."},
        {"all read 7", [] { return Texts::allRead(7); }, "All 7 pages read.", "Les 7 pages sont lues."},
    });
}

// The estimate has a floor of one minute, even with 0 pages left, and a started minute counts as a
// whole one. The expected values fit 13 pages a minute rounded up: 14 pages need a second minute,
// and 100 / 13 is 7.7, shown as 8. Rounding to the nearest minute could not give both 2 for 14
// pages and 8 for 100.
TEST(StringsStoreHistory, MinutesToReadTheRest) {
    // Builds one whole row from a page count and the minutes expected for it. The minutes come in
    // as text written by hand, so the test doesn't repeat the calculation it checks. The inner
    // lambda copies pages because it runs after this helper has returned, when a reference to the
    // parameter would no longer be valid.
    const auto help = [](int64_t pages, const std::string& minutes) {
        return textcases::TextCase{
            std::to_string(pages) + " pages", [pages] { return Texts::readTheRestHelp(pages); },
            "Reads the " + std::to_string(pages) + " pages left now, at the Internet Archive’s pace: about " +
                minutes + " min.",
            "Lit maintenant les " + std::to_string(pages) +
                " pages qui restent, au rythme de l'Internet Archive : environ " + minutes + " min."};
    };
    // 13 and 14 sit on either side of the step from one minute to two, 0 and 1 hold the floor, and
    // 100 checks the pace over a longer run. If the reading pace changes, these pairs have to be
    // worked out again.
    expectBothLanguages({help(0, "1"), help(1, "1"), help(13, "1"), help(14, "2"), help(100, "8")});
}

// date takes a parsed day, while monthName takes the raw “year-month” text and has to cope with
// anything in it. Month 13 and the word “March” can't be read as a month, so both come back
// unchanged instead of giving an empty or wrong name.
TEST(StringsStoreHistory, DaysAndMonths) {
    using testvalues::day;
    expectBothLanguages({
        {"first of the month", [] { return Texts::date(day("2024-03-01")); }, "1 Mar 2024", "1er mars 2024"},
        {"second", [] { return Texts::date(day("2024-03-02")); }, "2 Mar 2024", "2 mars 2024"},
        {"month", [] { return Texts::monthName("2024-03"); }, "Mar 2024", "mars 2024"},
        {"no month", [] { return Texts::monthName("2024-13"); }, "2024-13", "2024-13"},
        {"not a month", [] { return Texts::monthName("March"); }, "March", "March"},
        {"archive name", [] { return Texts::name(HistorySource::archive); }, "The Internet Archive",
         "L'Internet Archive"},
        {"connect name", [] { return Texts::name(HistorySource::appStoreSearch); }, "App Store Connect",
         "App Store Connect"},
        {"bucket example", [] { return Texts::bucketExample(); }, "gs://pubsite_prod_…",
         "gs://pubsite_prod_…"},
        {"terms grouped", [] { return Texts::termsGrouped(); },
         "Google groups your search terms under “Other” until enough people search each one. Your totals are "
         "above.",
         "Google range tes termes de recherche sous « Other » tant que trop peu de gens cherchent chacun. "
         "Tes "
         "totaux sont au-dessus."},
        {"bucket invalid", [] { return Texts::bucketInvalid(); },
         "This isn't a Play Console reports address: it starts with gs://pubsite_prod_.",
         "Ce n'est pas une adresse de rapports de la Play Console : elle commence par gs://pubsite_prod_."},
    });
}

}  // namespace StringsStoreHistoryTests
}  // namespace quorvel
