// The short texts of failures and the measuring side's failure sentences, in both languages, byte
// for byte. French is reached through the task-local override.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "QuorvelCore/AI/AIError.h"
#include "QuorvelCore/AI/AINotConnected.h"
#include "QuorvelCore/Alerts/WebhookAddress.h"
#include "QuorvelCore/Backups/Backup.h"
#include "QuorvelCore/Backups/BackupClient.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Crypto.h"
#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/Gzip.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/DeveloperAccounts/ASCAccounts.h"
#include "QuorvelCore/DeveloperAccounts/ASCAuth.h"
#include "QuorvelCore/GooglePlay/PlayError.h"
#include "QuorvelCore/MCP/MCPServer.h"
#include "QuorvelCore/Onboarding/AppAdder.h"
#include "QuorvelCore/Records/DeveloperAccounts/ReviewsFailure.h"
#include "QuorvelCore/Runtime/LaunchAgent.h"
#include "QuorvelCore/Secrets/Keychain.h"
#include "QuorvelCore/Strings/Backup.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Failures.h"
#include "QuorvelCore/Strings/Health.h"
#include "QuorvelCore/Strings/LaunchAgent.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Strings/Webhook.h"
#include "QuorvelCore/Web/TransportError.h"
#include "support/CapturedStream.h"
#include "support/TempFolder.h"
#include "support/TextCases.h"

namespace quorvel {
namespace {

using textcases::expectBothLanguages;
using textcases::in;
using textcases::TextCase;

// The plain text of an error thrown and caught the way callers catch it.
template <typename E>
std::function<std::string()> plainOf(E error) {
    // The closure owns a copy of the error and throws afresh on each call, so the same function
    // can be run in English and then in French. E is deduced from the argument's static type: an
    // error passed through a base reference would be sliced to that base and test the wrong
    // family.
    return [error] {
        try {
            throw error;
        } catch (const std::exception& caught) {
            // The handler sees a plain std::exception, so the text depends on plain() finding the
            // real type at run time. The string is returned by value and so outlives the
            // exception.
            return Strings::Errors::plain(caught);
        }
    };
}

// Takes a bare number so that the rows can list codes next to each other, including ones that get
// the fallback text. The host given here appears in none of the expected sentences: a network
// failure is described by its code alone.
std::function<std::string()> networkOf(int32_t code) {
    return plainOf(TransportError(static_cast<TransportError::Code>(code), "host.example"));
}

// A family of the system that has no text of its own: its developer text must stay hidden.
class WebhookFailure : public Error {
  public:
    using Error::Error;
};

// Expected texts shared by several tests below. They are written out instead of being read from
// Strings, so a change of wording there makes the comparisons fail.
const std::string unexpectedEn = "an unexpected error";
const std::string unexpectedFr = "une erreur inattendue";
// Two failure reasons and four kinds of parse error share this sentence. The English has a curly
// apostrophe and the French straight ones; the comparison is by bytes, so swapping them fails.
const std::string unreadableEn = "the store answered in a form Keldra couldn’t read";
const std::string unreadableFr = "le store a répondu sous une forme qu'Keldra n'a pas pu lire";

// Codes are grouped by what the user can understand, and several codes lead to one sentence. A
// code outside the groups still gets a sentence, with its number in it, so that the user has
// something to report.
TEST(StringsErrors, NetworkByCode) {
    const std::string tooLongEn = "the server took too long to answer";
    const std::string tooLongFr = "le serveur a mis trop de temps à répondre";
    const std::string unreachableEn = "the server couldn’t be reached";
    const std::string unreachableFr = "le serveur est injoignable";
    const std::string offlineEn = "no connection";
    const std::string offlineFr = "pas de connexion";
    const std::string secureEn = "the secure connection failed";
    const std::string secureFr = "la connexion sécurisée a échoué";
    // The rows also pin the edges of the groups. -1200 to -1205 are secure connection failures,
    // while -1206, the next one, falls back to "the network failed (code -1206)". In the same way
    // -1002 gets the fallback although -1001 and -1003 on either side have texts of their own.
    expectBothLanguages({
        {"-1001", networkOf(-1001), tooLongEn, tooLongFr},
        {"-1003", networkOf(-1003), unreachableEn, unreachableFr},
        {"-1004", networkOf(-1004), unreachableEn, unreachableFr},
        {"-1006", networkOf(-1006), unreachableEn, unreachableFr},
        {"-1005", networkOf(-1005), offlineEn, offlineFr},
        {"-1009", networkOf(-1009), offlineEn, offlineFr},
        {"-1018", networkOf(-1018), offlineEn, offlineFr},
        {"-1020", networkOf(-1020), offlineEn, offlineFr},
        {"-1200", networkOf(-1200), secureEn, secureFr},
        {"-1201", networkOf(-1201), secureEn, secureFr},
        {"-1202", networkOf(-1202), secureEn, secureFr},
        {"-1203", networkOf(-1203), secureEn, secureFr},
        {"-1204", networkOf(-1204), secureEn, secureFr},
        {"-1205", networkOf(-1205), secureEn, secureFr},
        {"cancelled", networkOf(-999), "the network failed (code -999)", "le réseau a échoué (code -999)"},
        {"-1206", networkOf(-1206), "the network failed (code -1206)", "le réseau a échoué (code -1206)"},
        {"unknown", networkOf(-1), "the network failed (code -1)", "le réseau a échoué (code -1)"},
        {"-1002", networkOf(-1002), "the network failed (code -1002)", "le réseau a échoué (code -1002)"},
    });
}

TEST(StringsErrors, FailureReasons) {
    // The reason is captured by value because the inner closure runs after this outer call has
    // returned; a reference to the parameter would dangle by then.
    auto failure = [](FailureReason reason) { return [reason] { return Strings::Errors::failure(reason); }; };
    // formatChanged and invalidResponse are two reasons in the code but one sentence for the user.
    // The offline text is the same as the one for the offline network codes above, so both routes
    // to a lost connection read alike.
    expectBothLanguages({
        {"transient", failure(FailureReason::transient), "the store didn’t answer: try again in a moment",
         "le store n'a pas répondu : réessaie dans un instant"},
        {"blocked", failure(FailureReason::blocked),
         "the store asked to slow down: try again in a few minutes",
         "le store a demandé de ralentir : réessaie dans quelques minutes"},
        {"formatChanged", failure(FailureReason::formatChanged), unreadableEn, unreadableFr},
        {"invalidResponse", failure(FailureReason::invalidResponse), unreadableEn, unreadableFr},
        {"appNotFound", failure(FailureReason::appNotFound), "the store doesn’t show this app",
         "le store ne montre pas cette app"},
        {"offline", failure(FailureReason::offline), "no connection", "pas de connexion"},
        {"dayEnded", failure(FailureReason::dayEnded), "the day ended before the store answered",
         "la journée s'est finie avant la réponse du store"},
        {"runFailed", failure(FailureReason::runFailed), "measuring failed on this PC",
         "la mesure a échoué sur ce PC"},
    });
}

TEST(StringsErrors, ParseErrorsShowOnlyAServerCode) {
    // The strings handed to the last four errors ("root", "not JSON", the terms, the storefront
    // numbers) must not surface: all four give the same sentence. The server error differs because
    // its number, 503, is put in the text.
    expectBothLanguages({
        {"serverError", plainOf(ParseError::serverError(503)),
         "the store’s servers were unavailable (error 503)",
         "les serveurs du store étaient indisponibles (erreur 503)"},
        {"missing", plainOf(ParseError::missing("root")), unreadableEn, unreadableFr},
        {"malformed", plainOf(ParseError::malformed("not JSON")), unreadableEn, unreadableFr},
        {"termMismatch", plainOf(ParseError::termMismatch("maps", "mapss")), unreadableEn, unreadableFr},
        {"storefrontMismatch", plainOf(ParseError::storefrontMismatch("143442", "143441")), unreadableEn,
         unreadableFr},
    });
}

TEST(StringsErrors, DatabaseByPrimaryCode) {
    // Builds the error from the extended code alone, so that a row cannot pair it with a primary
    // code that doesn't belong to it.
    auto database = [](int extended) {
        // SQLite keeps the primary code in the low byte of the extended one. 261 is 256 + 5 and
        // gives 5, busy; 779 is 3 × 256 + 11 and gives 11, corrupt; 2067 is 8 × 256 + 19 and gives
        // 19. The message passed here is in no expected text: the user doesn't read SQLite's own
        // words.
        return plainOf(SQLiteError(extended & 0xff, extended, "message from SQLite"));
    };
    const std::string busyEn = "the database was busy: try again in a moment";
    const std::string busyFr = "la base de données était occupée : réessaie dans un instant";
    const std::string damagedEn = "the database is damaged";
    const std::string damagedFr = "la base de données est abîmée";
    // The choice rests on the primary code, so 261 reads like 5 and 262 like 6. Codes 5 and 6
    // share the busy text, 11 and 26 the damaged one. A code without a text shows its primary
    // number: 2067 reads "code 19", not "code 2067".
    expectBothLanguages({
        {"busy", database(5), busyEn, busyFr},
        {"busy recovery (261)", database(261), busyEn, busyFr},
        {"locked", database(6), busyEn, busyFr},
        {"locked shared cache (262)", database(262), busyEn, busyFr},
        {"full", database(13), "the disk is full", "le disque est plein"},
        {"corrupt", database(11), damagedEn, damagedFr},
        {"corrupt index (779)", database(779), damagedEn, damagedFr},
        {"not a database", database(26), damagedEn, damagedFr},
        {"unique constraint (2067)", database(2067), "the database refused (code 19)",
         "la base de données a refusé (code 19)"},
        {"generic", database(1), "the database refused (code 1)", "la base de données a refusé (code 1)"},
    });
}

// The argument is a system error number, and the words after the colon are the C library's. They
// stay in English inside the French sentence, so the expectations depend on its wording and on an
// untranslated message locale; "Unknown error -25300" is how glibc words a number it doesn't know.
TEST(StringsErrors, KeychainShowsTheSystemMessage) {
    // Some rows call keychain() with the number and others throw a Keychain::Failure holding it.
    // EACCES goes both ways and must read the same. A key that belongs to another user has no
    // number to explain: it gets its own sentence, with the path in it so that the user can find
    // the file.
    expectBothLanguages({
        {"EACCES", [] { return Strings::Errors::keychain(EACCES); },
         "the protected storage refused: Permission denied",
         "le stockage protégé a refusé : Permission denied"},
        {"unknown number", [] { return Strings::Errors::keychain(-25300); },
         "the protected storage refused: Unknown error -25300",
         "le stockage protégé a refusé : Unknown error -25300"},
        // The system's own words for a full disk too: "the disk is full" is the database's.
        {"a full disk", [] { return Strings::Errors::keychain(ENOSPC); },
         "the protected storage refused: No space left on device",
         "le stockage protégé a refusé : No space left on device"},
        {"a secret that does not unseal", plainOf(Keychain::Failure(EBADMSG)),
         "the protected storage refused: Bad message", "le stockage protégé a refusé : Bad message"},
        // A full quota is not a full disk: the system's own words.
        {"a full quota", [] { return Strings::Errors::keychain(EDQUOT); },
         "the protected storage refused: Disk quota exceeded",
         "le stockage protégé a refusé : Disk quota exceeded"},
        {"another user's key",
         plainOf(Keychain::Failure::keyOfAnotherUser("/home/u/.config/app.keldra/secrets.key")),
         "the protected storage’s key /home/u/.config/app.keldra/secrets.key belongs to another user",
         "la clé du stockage protégé /home/u/.config/app.keldra/secrets.key appartient à un autre "
         "utilisateur"},
        {"a refused removal", plainOf(Keychain::Failure(EACCES)),
         "the protected storage refused: Permission denied",
         "le stockage protégé a refusé : Permission denied"},
    });
}

// Their own texts, unchanged, whatever their case and punctuation.
TEST(StringsErrors, PlainShowsTheMessageOfStoreAccountErrors) {
    // Paired by position with the list below: entry i here and entry i there must be the same
    // error. The loop takes its length from the other list, so an error added there needs its
    // message here too. message() is called inside the callable because its text depends on the
    // language.
    const std::vector<std::pair<std::string, std::function<std::string()>>> messages = {
        {"ASCError", [] { return ASCError::unreadableKey().message(); }},
        {"ASCError", [] { return ASCError::badCredentials().message(); }},
        {"PlayError", [] { return PlayError::unreadableKey().message(); }},
    };
    // The errors are created here, before a language is chosen, while their texts are asked for
    // inside in(). The comparison holds in both languages because the wording is settled when the
    // text is read, not when the error is made.
    const std::vector<std::function<std::string()>> plains = {
        plainOf(ASCError::unreadableKey()),
        plainOf(ASCError::badCredentials()),
        plainOf(PlayError::unreadableKey()),
    };
    for (size_t i = 0; i < plains.size(); ++i) {
        for (UILanguage language : {UILanguage::en, UILanguage::fr}) {
            const std::string message = in(language, messages[i].second);
            // Without this check two empty strings would compare equal, and an error that had lost
            // its text would pass.
            EXPECT_FALSE(message.empty()) << messages[i].first;
            EXPECT_EQ(in(language, plains[i]), message) << messages[i].first;
        }
    }
    // The loop compares two texts made in the same language, so it would still pass if the
    // language were ignored on both sides. This line shows that the override reaches the message:
    // the English and the French must differ.
    EXPECT_NE(in(UILanguage::en, plains[0]), in(UILanguage::fr, plains[0]));
}

// One row or more for each way plain() can choose. Storage failures read as damage, unreadable
// data reads as a file that couldn't be read, file errors show their own words, and what remains
// gets the generic text.
TEST(StringsErrors, PlainOfEachKind) {
    const std::string fileEn = "a file couldn’t be read";
    const std::string fileFr = "un fichier n'a pas pu être lu";
    // The expected text is made of the three arguments: the action, the path, then the system's
    // words for ENOENT. No part of it is translated, so the French row repeats the English one.
    const FileError fileError("rename onto", "/data/prefs.json", ENOENT);
    // The standard leaves the exact what() of a filesystem_error to the library, so the row
    // compares with this object's own what() instead of a literal. The class derives from
    // std::system_error, which ends as unexpected further down: plain() has to recognise the
    // derived type separately, or these words would be lost.
    const std::filesystem::filesystem_error platformFile("cannot create directory", "/data/raw",
                                                         std::make_error_code(std::errc::permission_denied));
    // The std::runtime_error rows show that the type decides and not the words. "disk full" and
    // "I/O error" would make sense to a user, yet they are hidden like the rest, because nothing
    // vouches for the text of an exception outside the known families.
    expectBothLanguages({
        {"TransportError", networkOf(-1001), "the server took too long to answer",
         "le serveur a mis trop de temps à répondre"},
        {"StorageError", plainOf(StorageError::corrupt("observation day")), "the database is damaged",
         "la base de données est abîmée"},
        {"DecodingError", plainOf(DecodingError(DecodingError::Kind::keyNotFound, "no key day")), fileEn,
         fileFr},
        {"JSONError", plainOf(JSONError("syntax error at 1")), fileEn, fileFr},
        {"JSON library",
         [] {
             try {
                 // A lone opening brace is an unfinished object, so the library throws its own
                 // exception type, not the JSONError of the row above. Both must give the same
                 // sentence about a file.
                 JSON value = nlohmann::ordered_json::parse("{");
                 // Reached if the parser accepts the input. The returned text matches neither
                 // expectation, so the row fails and shows what was parsed.
                 return std::string("parsed: ") + value.dump();
             } catch (const std::exception& caught) {
                 return Strings::Errors::plain(caught);
             }
         },
         fileEn, fileFr},
        {"FileError", plainOf(fileError), "rename onto /data/prefs.json: No such file or directory",
         "rename onto /data/prefs.json: No such file or directory"},
        {"filesystem_error", plainOf(platformFile), platformFile.what(), platformFile.what()},
        // The system's own families without a text of their own.
        {"CancellationError", plainOf(CancellationError()), unexpectedEn, unexpectedFr},
        {"CryptoError", plainOf(CryptoError("EVP_DigestSign failed")), unexpectedEn, unexpectedFr},
        {"ArchiveError", plainOf(ArchiveError::compression(-3)), unexpectedEn, unexpectedFr},
        {"undescribed family", plainOf(WebhookFailure("hook answered 500")), unexpectedEn, unexpectedFr},
        // Any other exception, a library's or a bug: its text is a developer's.
        {"described", plainOf(std::runtime_error("disk full")), unexpectedEn, unexpectedFr},
        {"placeholder", plainOf(std::runtime_error("The operation couldn’t be completed (NSPOSIX error 5.)")),
         unexpectedEn, unexpectedFr},
        {"error at the end", plainOf(std::runtime_error("I/O error")), unexpectedEn, unexpectedFr},
        {"system_error", plainOf(std::system_error(std::make_error_code(std::errc::io_error), "read")),
         unexpectedEn, unexpectedFr},
    });
}

// The user reads the generic text for an exception outside the known families, and the log gets the
// exception itself; a known family shows its own text, and the system's own errors are never logged
// here (their callers answer them).
TEST(StringsErrors, AnExceptionOutsideTheKnownFamiliesIsShownAsUnexpectedAndLogged) {
    // Pairs what the user reads with what goes to standard error for the same exception, so that
    // neither can change unnoticed.
    struct Case {
        const char* what;
        std::function<std::string()> plain;
        std::string shown;
        std::string logged;  // the whole log; empty: nothing
    };
    // The constant start of a log line. Each logged row adds the type name, a colon, the what()
    // text, a closing parenthesis and a newline: a logic_error with "x" ends in "std::logic_error:
    // x)".
    const std::string where = "An error shown as unexpected: unexpected error (";
    // The log keeps what the user is not shown, such as the path in the runtime_error row.
    // std::bad_alloc appears twice in its line because its what() is its own type name in
    // libstdc++. The pointer row shows that the overload for std::exception_ptr logs in the same
    // form as the one for a reference. The undescribed family and the cancellation read as
    // unexpected too, but leave the log empty.
    const std::vector<Case> cases = {
        {"runtime_error", plainOf(std::runtime_error("pool /home/anna/keys.json not ready")), unexpectedEn,
         where + "std::runtime_error: pool /home/anna/keys.json not ready)\n"},
        {"out_of_range", plainOf(std::out_of_range("the step leaves the 64-bit range")), unexpectedEn,
         where + "std::out_of_range: the step leaves the 64-bit range)\n"},
        {"system_error", plainOf(std::system_error(std::make_error_code(std::errc::io_error), "read")),
         unexpectedEn, where + "std::system_error: read: Input/output error)\n"},
        {"bad_alloc", plainOf(std::bad_alloc()), unexpectedEn, where + "std::bad_alloc: std::bad_alloc)\n"},
        {"a pointer to one",
         [] { return Strings::Errors::plain(std::make_exception_ptr(std::logic_error("x"))); }, unexpectedEn,
         where + "std::logic_error: x)\n"},
        {"FileError", plainOf(FileError("rename onto", "/data/prefs.json", ENOENT)),
         "rename onto /data/prefs.json: No such file or directory", ""},
        {"StorageError", plainOf(StorageError::corrupt("observation day")), "the database is damaged", ""},
        {"DecodingError", plainOf(DecodingError(DecodingError::Kind::keyNotFound, "no key day")),
         "a file couldn’t be read", ""},
        {"an undescribed family", plainOf(WebhookFailure("hook answered 500")), unexpectedEn, ""},
        {"CancellationError", plainOf(CancellationError()), unexpectedEn, ""},
    };
    for (const Case& c : cases) {
        // Made anew for each case and before the text is asked for, since the log line is written
        // as a side effect of plain(). One capture around the whole loop would mix the lines of
        // earlier cases into later comparisons.
        CapturedStream log(STDERR_FILENO);
        // One language is enough here and the call must happen once: running the callable a second
        // time would write the log line twice and break the exact comparison below.
        const std::string shown = in(UILanguage::en, c.plain);
        EXPECT_EQ(shown, c.shown) << c.what;
        // Compares the whole captured text, so a repeated line or a stray one fails as well, and
        // an empty expectation means that nothing at all was written.
        EXPECT_EQ(log.text(), c.logged) << c.what;
    }
}

TEST(StringsErrors, PlainOfAnExceptionPointer) {
    // A null pointer must be answered before any rethrow, because std::rethrow_exception has
    // undefined behaviour on null. The thrown int is not a std::exception, so a handler for that
    // base misses it and a catch-all is needed. Both end in the generic text.
    expectBothLanguages({
        {"null", [] { return Strings::Errors::plain(std::exception_ptr()); }, unexpectedEn, unexpectedFr},
        {"std::exception",
         [] {
             // A known family keeps its text when it arrives as a pointer: the result is the one
             // that plain() gives for the same StorageError caught by reference.
             return Strings::Errors::plain(std::make_exception_ptr(StorageError::corrupt("app without id")));
         },
         "the database is damaged", "la base de données est abîmée"},
        {"not a std::exception", [] { return Strings::Errors::plain(std::make_exception_ptr(42)); },
         unexpectedEn, unexpectedFr},
    });
}

// --- The measuring side's sentences ----------------------------------------------------------------

constexpr Day march3{2025, 3, 3};
// The middle of three days in a row. One case below leaves it out of the filled days, so that they
// have a gap and must be named one by one.
constexpr Day march4{2025, 3, 4};
constexpr Day march5{2025, 3, 5};

TEST(StringsFailures, StoresThatStopAnswering) {
    // The name is put in as given, in both languages: "The App Store" keeps its English article in
    // the French sentence. The caller has to pass it in a form that can begin a sentence.
    expectBothLanguages({
        {"formatChanged", [] { return Strings::formatChanged("apps.apple.com"); },
         "apps.apple.com changed its format: measuring stopped for today.",
         "apps.apple.com a changé de format : mesures arrêtées pour aujourd'hui."},
        {"hostBlocked", [] { return Strings::hostBlocked("play.google.com"); },
         "play.google.com is refusing measurements: stopped for today.",
         "play.google.com refuse les mesures : arrêtées pour aujourd'hui."},
        {"listingUnreadable", [] { return Strings::listingUnreadable("The App Store"); },
         "The App Store can no longer be read: listings are not read again today; measuring goes on.",
         "The App Store ne se lit plus : les fiches ne sont plus relues aujourd'hui, les mesures "
         "continuent."},
    });
}

TEST(StringsFailures, AppNotFound) {
    // Both arguments are taken by value and copied into the inner closure, which therefore owns
    // its list of countries when it runs later.
    auto notFound = [](Store store, std::vector<std::string> countries) {
        return [store, countries] { return Strings::appNotFound("Maps+", store, countries); };
    };
    // Repeated codes are dropped before counting, so {"de", "de"} is one country and takes the
    // short form in parentheses. The order is neither that of the input nor alphabetical: {"fr",
    // "us"} gives United States, then France. Codes outside the known order come last, sorted by
    // code: {"se", "jp", "se", "ae"} counts 3 and gives Japan, then ae, then se. An empty list
    // takes the plural form with 0 and names nothing.
    expectBothLanguages({
        {"one country", notFound(Store::appStore, {"fr"}), "Maps+ can’t be found on the App Store (France).",
         "Maps+ est introuvable sur l'App Store (France)."},
        {"the same code twice", notFound(Store::googlePlay, {"de", "de"}),
         "Maps+ can’t be found on Google Play (Germany).",
         "Maps+ est introuvable sur Google Play (Allemagne)."},
        {"country order", notFound(Store::mac, {"fr", "us"}),
         "Maps+ can’t be found on the Mac App Store in 2 countries: United States, France.",
         "Maps+ est introuvable sur le Mac App Store dans 2 pays : États-Unis, France."},
        {"unlisted codes last", notFound(Store::iPad, {"se", "jp", "se", "ae"}),
         "Maps+ can’t be found on the App Store in 3 countries: Japan, United Arab Emirates, Sweden.",
         "Maps+ est introuvable sur l'App Store dans 3 pays : Japon, Émirats arabes unis, Suède."},
        {"no country", notFound(Store::appStore, {}),
         "Maps+ can’t be found on the App Store in 0 countries: .",
         "Maps+ est introuvable sur l'App Store dans 0 pays : ."},
    });
}

TEST(StringsFailures, CanaryFailed) {
    // The store and the country stay fixed, so differences between the rows come from the kind
    // alone.
    auto canary = [](std::string kind) {
        return [kind] { return Strings::canaryFailed(Store::appStore, "fr", kind); };
    };
    const std::string ownNameEn =
        "Suspect measurements on the App Store (France): your app is no longer in the top 3 for its own "
        "name.";
    const std::string ownNameFr =
        "Mesures douteuses sur l'App Store (France) : ton app n'est plus dans les 3 premières sur son propre "
        "nom.";
    // The kind is compared exactly. "crosscheck" has its own sentence and any other kind tried
    // here falls to the one about the app's own name, even "Crosscheck" and "cross-check". A
    // misspelt kind therefore raises no error: it gives the user the wrong explanation.
    expectBothLanguages({
        {"crosscheck", canary("crosscheck"),
         "Suspect measurements on the App Store (France): the App Store app and Apple’s website don’t give "
         "the same order.",
         "Mesures douteuses sur l'App Store (France) : la recherche de l'app et celle du site ne donnent pas "
         "le même ordre."},
        {"name", canary("name"), ownNameEn, ownNameFr},
        {"other case", canary("Crosscheck"), ownNameEn, ownNameFr},
        {"hyphenated", canary("cross-check"), ownNameEn, ownNameFr},
    });
}

TEST(StringsFailures, DaysMissing) {
    // The first list holds the days that this PC missed, the second those among them that the
    // network filled.
    auto missing = [](std::vector<Day> days, std::vector<Day> filled) {
        return [days, filled] { return Strings::daysMissing(days, filled); };
    };
    // There are three sentence shapes: no day filled, all filled ("filled them") and some filled,
    // where the filled days are named. Both lists are put in date order first, so {march5, march3}
    // against {march3, march5} counts as all filled. With three days missed and {march5, march3}
    // filled, the text names 3, 4 and 5 March, then 3 and 5 March.
    expectBothLanguages({
        {"nothing filled", missing({march5, march3}, {}),
         "No measurement on 3 March and 5 March: the PC was not running.",
         "Aucune mesure le 3 mars et le 5 mars : le PC ne tournait pas."},
        {"all filled in another order", missing({march5, march3}, {march3, march5}),
         "The PC didn’t measure on 3 March and 5 March: the Keldra network filled them where it could.",
         "Le PC n'a pas mesuré le 3 mars et le 5 mars : le réseau Keldra les a remplis autant qu'il a pu."},
        {"some filled", missing({march5, march4, march3}, {march5, march3}),
         "The PC didn’t measure on 3 March, 4 March and 5 March: the Keldra network filled 3 March and 5 "
         "March "
         "where it could.",
         "Le PC n'a pas mesuré le 3 mars, le 4 mars et le 5 mars : le réseau Keldra a rempli le 3 mars et le "
         "5 "
         "mars autant qu'il a pu."},
        {"one of two filled", missing({march3, march4}, {march4}),
         "The PC didn’t measure on 3 March and 4 March: the Keldra network filled 4 March where it could.",
         "Le PC n'a pas mesuré le 3 mars et le 4 mars : le réseau Keldra a rempli le 4 mars autant qu'il a "
         "pu."},
    });
}

TEST(StringsFailures, MeasuresFailed) {
    // The count varies and the day is fixed, so the rows differ in number and in the agreement of
    // the verb.
    auto failed = [](int64_t count) { return [count] { return Strings::measuresFailed(count, march5); }; };
    // The singular is for exactly 1. Zero takes the plural in both languages, and 1234 is written
    // without a thousands separator.
    expectBothLanguages({
        {"one", failed(1), "1 measurement failed on 5 March.", "1 mesure a échoué le 5 mars."},
        {"none", failed(0), "0 measurements failed on 5 March.", "0 mesures ont échoué le 5 mars."},
        {"many", failed(1234), "1234 measurements failed on 5 March.", "1234 mesures ont échoué le 5 mars."},
    });
}

// Checks the routing and not the wording: each error thrown at run time must give the same text as
// the function that owns its sentences. The expected side is a call, so a change of wording leaves
// this test alone.
TEST(StringsErrors, PlainGivesEachRuntimeFamilyItsOwnText) {
    EXPECT_EQ(Strings::Errors::plain(Keychain::Failure(5)), Strings::Errors::keychain(5));
    EXPECT_EQ(Strings::Errors::plain(Keychain::Failure(74)), Strings::Errors::keychain(74));
    // The error holds bytes and the sentence takes whole millions of them, rounded down:
    // 300,500,000 gives 300 and 120,900,000 gives 120, where rounding to the nearest would give
    // 121.
    EXPECT_EQ(Strings::Errors::plain(BackupError::notEnoughRoom(300'500'000, 120'900'000)),
              Strings::Health::noRoomForBackup(300, 120));
    EXPECT_EQ(Strings::Errors::plain(BackupError::unsound()), Strings::Health::backupUnsound());
    EXPECT_EQ(Strings::Errors::plain(BackupClient::Failure::noToken()),
              Strings::Backup::failure(BackupClient::Failure::noToken()));
    EXPECT_EQ(Strings::Errors::plain(LaunchAgent::Error::badTime()),
              Strings::Errors::launchAgent(LaunchAgent::Error::badTime()));
    const WebhookAddressError badAddress(WebhookAddress::Problem::notAnAddress);
    EXPECT_EQ(Strings::Errors::plain(badAddress),
              Strings::Webhook::problem(WebhookAddress::Problem::notAnAddress));
    // The equalities above would also hold if both sides fell back to the generic text. This loop
    // rules that out for one error of each of four families, and it adds two that have no equality
    // above, the refused backup and the agent that is not loaded.
    for (const std::string& text :
         {Strings::Errors::plain(Keychain::Failure(74)), Strings::Errors::plain(BackupError::unsound()),
          Strings::Errors::plain(BackupClient::Failure::refused(503)),
          Strings::Errors::plain(LaunchAgent::Error::notLoaded())})
        EXPECT_NE(text, Strings::Errors::unexpected());
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

TEST(StringsErrors, PlainOfTheAppAdderAccountsAIAndToolErrors) {
    // A wrapped reason is unwrapped: storeUnavailable(blocked) reads exactly like the blocked
    // reason itself. For Unanswered only the exact word "offline" means no connection; a capital
    // letter or a trailing space leads to the sentence about the key. An empty app name is not
    // replaced, so that sentence ends in a space. A tool error shows its own words in both
    // languages, but an empty one becomes the generic text, because the user would otherwise read
    // nothing.
    expectBothLanguages({
        {"store unavailable", plainOf(AppAdder::Error::storeUnavailable(FailureReason::blocked)),
         "the store asked to slow down: try again in a few minutes",
         "le store a demandé de ralentir : réessaie dans quelques minutes"},
        {"not found", plainOf(AppAdder::Error::notFound("Notes Pro")), "the store doesn’t know Notes Pro",
         "le store ne connaît pas Notes Pro"},
        {"not found, empty name", plainOf(AppAdder::Error::notFound("")), "the store doesn’t know ",
         "le store ne connaît pas "},
        {"unanswered offline", plainOf(ASCAccounts::Unanswered("offline")), "no connection",
         "pas de connexion"},
        {"unanswered Offline", plainOf(ASCAccounts::Unanswered("Offline")),
         "App Store Connect didn’t say which key reads this app: try again in a moment",
         "App Store Connect n'a pas dit quelle clé lit cette app : réessaie dans un instant"},
        {"unanswered offline with a space", plainOf(ASCAccounts::Unanswered("offline ")),
         "App Store Connect didn’t say which key reads this app: try again in a moment",
         "App Store Connect n'a pas dit quelle clé lit cette app : réessaie dans un instant"},
        {"AI error", plainOf(AIError::offline()), "No connection: nothing was sent to the agent.",
         "Pas de connexion : rien n'a été envoyé à l'agent."},
        {"AI service error", plainOf(AIError::service(AIServiceError::busy())),
         "The agent is busy right now: try again in a few minutes.",
         "L'agent est très demandé en ce moment : réessaie dans quelques minutes."},
        {"tool error", plainOf(MCPServer::ToolError("No app with id 42.")), "No app with id 42.",
         "No app with id 42."},
        {"tool error without a description", plainOf(MCPServer::ToolError("")), unexpectedEn, unexpectedFr},
        {"reviews failure", plainOf(ReviewsFailure::server(503)), unexpectedEn, unexpectedFr},
        {"launchctl output is not shown",
         plainOf(LaunchAgent::Error::launchctl("Failed to start: unit masked")),
         "Linux refused to start it: check that your user’s systemd is running (systemctl --user status)",
         "Linux a refusé de le lancer : vérifie que le systemd de ton utilisateur tourne (systemctl --user "
         "status)"},
    });
}

// The AI service's connection errors reach plain() through their own text, caught as any error.
TEST(StringsErrors, PlainOfTheAIServiceConnection) {
    // The agent as the user can run it: the one beside this program, which the tests run from build/bin.
    const std::string agent = Linux::commandBeside("quorvel-agent");
    // The agent's path depends on where the tests run, so it is computed and joined into the
    // expected sentences. Only the missing token names a command, since the user can put that
    // right in a terminal; the missing machine id gives an explanation and no command.
    expectBothLanguages({
        {"no token", plainOf(AINotConnected(AINotConnected::Kind::noToken)),
         "Connect this computer to Keldra’s service to ask the agent: nothing was sent. In a terminal, run " +
             agent + " set-service-token and paste the service’s token.",
         "Connecte cet ordinateur au service de Keldra pour demander à l'agent : rien n'a été envoyé. Dans "
         "un terminal, lance " +
             agent + " set-service-token et colle le jeton du service."},
        {"no machine code", plainOf(AINotConnected(AINotConnected::Kind::noMachineCode)),
         "This computer has no machine id, so Keldra’s service can’t know it: nothing was sent to the agent.",
         "Cet ordinateur n'a pas d'identifiant de machine, le service de Keldra ne peut pas le reconnaître : "
         "rien n'a été envoyé à l'agent."},
    });
}

// The user reads "the database refused (code 14)"; the log line also says which file and what SQLite
// said, for a database failure only.
TEST(StringsErrorsDetail, ADatabaseFailureNamesItsFileAndSQLitesMessageForTheLog) {
    const TempFolder folder;
    // The folder "missing" is never created, and SQLite doesn't create parent folders, so opening
    // this file must fail with code 14.
    const std::filesystem::path file = folder.path() / "missing" / "quorvel.sqlite";
    // Declared outside the try block because the checks come after the handler: the pointer keeps
    // the exception alive once the catch has ended.
    std::exception_ptr caught;
    try {
        SQLiteConnection::open(file, SQLiteConnection::Mode::readWrite);
    } catch (...) {
        caught = std::current_exception();
    }
    // Stops the test here if the open succeeded. The checks below would otherwise work on a null
    // pointer and report misleading differences.
    ASSERT_TRUE(caught);
    // The file and SQLite's message stay out of what the user reads; the same exception gives them
    // through detail() just below.
    in(UILanguage::en, [&] { EXPECT_EQ(Strings::Errors::plain(caught), "the database refused (code 14)"); });
    const std::string detail = Strings::Errors::detail(caught);
    // Position 0 means that the detail starts with this text. The end is left open, unlike in the
    // second case below, which compares the whole string. The leading space and the parenthesis
    // let the detail be added directly after a sentence.
    EXPECT_EQ(detail.find(" (" + file.string() + ": unable to open database file"), 0u) << detail;

    // A failed statement of an open file names the file too.
    const std::filesystem::path opened = folder.path() / "open.sqlite";
    // The folder exists this time and the file doesn't yet, so this open has to succeed for the
    // failure to come from the statement.
    SQLiteConnection connection = SQLiteConnection::open(opened, SQLiteConnection::Mode::readWrite);
    try {
        connection.execute("INSERT INTO nowhere VALUES (1)");
        // Without this line a statement that raised no error would skip the handler and its check,
        // and the test would pass without having compared anything.
        ADD_FAILURE() << "no error";
    } catch (...) {
        // For a failed statement the detail has three parts: the file, SQLite's message and the
        // SQL itself after "in:", which tells the reader of the log which statement went wrong.
        EXPECT_EQ(Strings::Errors::detail(std::current_exception()),
                  " (" + opened.string() + ": no such table: nowhere (in: INSERT INTO nowhere VALUES (1)))");
    }

    // Other exceptions add nothing to the log line. That includes StorageError, which concerns
    // stored data but carries no SQLite failure, and a null pointer, which must be accepted here
    // as it is by plain().
    for (const std::exception_ptr& other :
         {std::make_exception_ptr(std::runtime_error("plain")),
          std::make_exception_ptr(StorageError::corrupt("app")), std::exception_ptr()})
        EXPECT_EQ(Strings::Errors::detail(other), "");
}

}  // namespace
}  // namespace quorvel
