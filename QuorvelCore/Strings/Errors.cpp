/*
 * Turns failures into short bilingual fragments, from two directions. Code that already knows what
 * went wrong calls the function for that case with its code, path or reason; code that only holds
 * a caught exception calls plain, which tries one error type after another and hands the match to
 * the same functions. What matches nothing is logged and becomes unexpected(). An exception_ptr is
 * first rethrown to reach the object inside, and detail uses the same trick to get the extra text
 * for the log. Nothing is remembered between calls.
 */
#include "QuorvelCore/Strings/Errors.h"

#include <fmt/format.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "QuorvelCore/Base/DataFolderError.h"
#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/DescribedError.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/ExportTarget.h"
#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Strings/Export.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Errors {

namespace {

// Shared by parse and by two reasons of failure, so an unreadable answer is worded alike whichever
// way it is reported.
std::string unreadableAnswer() {
    return pick("the store answered in a form Keldra couldn’t read",
                "le store a répondu sous une forme qu'Keldra n'a pas pu lire");
}

// What makes a folder reached through a link private: it is never narrowed through the link.
std::string keepToYourself(const std::string& path) {
    // Brings its own colon, with the space French puts before it, so callers append it directly to
    // a clause. Mode 700 leaves the owner full access and takes all access from group and others.
    return pick(": run chmod 700 " + path + " to keep it to yourself",
                " : lance chmod 700 " + path + " pour le garder pour toi");
}

// The pointer form of dynamic_cast gives null on a mismatch instead of throwing, so the result can
// be tested in an if. It also matches classes derived from E, which makes the order of the tests
// in plain matter. The pointer refers into the given error and must not outlive it.
template <typename E>
const E* as(const std::exception& error) {
    return dynamic_cast<const E*>(&error);
}

// An error neither the system nor the file layer has a text for. The system's own families all
// derive from Error; their what() is written for developers, so it is never shown. Any other
// exception comes from a library or a bug: its text is for the log, and the user reads the generic one.
std::string otherError(const std::exception& error) {
    // Logged before the generic text replaces it: after this return the caller's text no longer
    // says what happened.
    logUnexpected("An error shown as unexpected", error);
    return unexpected();
}

}  // namespace

// Used by network for a group of codes and by failure for the offline reason, so both read the
// same.
std::string noConnection() {
    return pick("no connection", "pas de connexion");
}

// Codes are grouped by what the user can be told, so several share one text. A code in no group
// keeps its number: -1100 gives "the network failed (code -1100)".
std::string network(int32_t code) {
    switch (code) {
        case -1001:
            return pick("the server took too long to answer", "le serveur a mis trop de temps à répondre");
        case -1003:
        case -1004:
        case -1006:
            return pick("the server couldn’t be reached", "le serveur est injoignable");
        case -1005:
        case -1009:
        case -1018:
        case -1020:
            return noConnection();
        case -1200:
        case -1201:
        case -1202:
        case -1203:
        case -1204:
        case -1205:
            return pick("the secure connection failed", "la connexion sécurisée a échoué");
        default:
            return pick(fmt::format("the network failed (code {})", code),
                        fmt::format("le réseau a échoué (code {})", code));
    }
}

// Reasons that call for waiting say how long, a moment for transient and a few minutes for
// blocked. There is no default, so a compiler that checks enum switches can point out a reason
// added later without a text.
std::string failure(FailureReason reason) {
    switch (reason) {
        case FailureReason::transient:
            return pick("the store didn’t answer: try again in a moment",
                        "le store n'a pas répondu : réessaie dans un instant");
        case FailureReason::blocked:
            return pick("the store asked to slow down: try again in a few minutes",
                        "le store a demandé de ralentir : réessaie dans quelques minutes");
        case FailureReason::formatChanged:
        case FailureReason::invalidResponse:
            return unreadableAnswer();
        case FailureReason::appNotFound:
            return pick("the store doesn’t show this app", "le store ne montre pas cette app");
        case FailureReason::offline:
            return noConnection();
        case FailureReason::dayEnded:
            return pick("the day ended before the store answered",
                        "la journée s'est finie avant la réponse du store");
        case FailureReason::runFailed:
            return pick("measuring failed on this PC", "la mesure a échoué sur ce PC");
    }
    // Catches a value outside the named reasons, which would otherwise run off the end of the
    // function.
    return unexpected();
}

std::string parse(const ParseError& error) {
    // get gives a null pointer when the error holds another kind, so the code is read only after
    // this test.
    if (const auto* server = error.get<ParseError::ServerError>()) {
        return pick(fmt::format("the store’s servers were unavailable (error {})", server->code),
                    fmt::format("les serveurs du store étaient indisponibles (erreur {})", server->code));
    }
    return unreadableAnswer();
}

std::string keychain(int32_t status) {
    // The same message strerror gives, without its shared buffer.
    const std::string system = std::generic_category().message(status);
    // The system's message goes into both languages unchanged. On Linux status 13 ends the text
    // with "Permission denied".
    return pick("the " + keychainWord() + " refused: " + system,
                "le " + keychainWord() + " a refusé : " + system);
}

std::string keyOfAnotherUser(const std::filesystem::path& keyFile) {
    return pick(
        "the " + keychainWord() + "’s key " + keyFile.string() + " belongs to another user",
        "la clé du " + keychainWord() + " " + keyFile.string() + " appartient à un autre utilisateur");
}

std::string keyNotAFile(const std::filesystem::path& keyFile) {
    return pick("the " + keychainWord() + "’s key " + keyFile.string() + " isn't used: it is not a file",
                "la clé du " + keychainWord() + " " + keyFile.string() +
                    " n'est pas utilisée : ce n'est pas un fichier");
}

// The codes with a wording of their own are tested first, and whatever is left falls to the
// system's message. The tests don't overlap except that two permission codes share one text.
std::string preferencesUnreadable(const std::filesystem::path& file, int code) {
    const std::string path = file.string();
    // The 1 MiB is spelled out here and in preferencesTooLarge rather than taken from a constant,
    // so a change of the limit has to reach both texts in both languages.
    if (code == EFBIG)
        return pick("the settings file " + path + " is larger than 1 MiB, more than Keldra reads",
                    "le fichier de réglages " + path + " dépasse 1 Mio, plus qu'Keldra n'en lit");
    // Worded for a link whose target is missing; the sentence does not fit a settings file that
    // simply doesn't exist.
    if (code == ENOENT)
        return pick("the settings file " + path + " is a link to nothing",
                    "le fichier de réglages " + path + " est un lien vers rien");
    if (code == EACCES || code == EPERM)
        return pick(
            "the settings file " + path + " can’t be read: you have no permission to read it",
            "le fichier de réglages " + path + " ne peut pas être lu : tu n'as pas le droit de le lire");
    // This code comes from the file layer, so it is matched before the fallback, which looks codes
    // up as errno values.
    if (code == FileError::notAFile)
        return pick("the settings file " + path + " isn't used: it is not a file",
                    "le fichier de réglages " + path + " n'est pas utilisé : ce n'est pas un fichier");
    const std::string system = std::generic_category().message(code);
    return pick("the settings file " + path + " can’t be read: " + system,
                "le fichier de réglages " + path + " ne peut pas être lu : " + system);
}

// The write-side counterpart of the EFBIG text above: here the existing file is still readable and
// it is the new change that is dropped.
std::string preferencesTooLarge(const std::filesystem::path& file) {
    return pick("the settings file " + file.string() +
                    " would grow past 1 MiB, more than Keldra reads, so the change isn't kept",
                "le fichier de réglages " + file.string() +
                    " dépasserait 1 Mio, plus qu'Keldra n'en lit : le changement n'est pas gardé");
}

// The advice to run chmod is added for the two kinds that open the folder to others. A folder of
// another user gets none, since an ordinary user can't change the mode of a folder they don't own.
std::string keychainFolder(const std::filesystem::path& folder, DataFolderError::Kind why) {
    const std::string path = folder.string();
    switch (why) {
        case DataFolderError::Kind::otherOwner:
            return pick(
                "the " + keychainWord() + "’s folder " + path + " belongs to another user",
                "le dossier du " + keychainWord() + " " + path + " appartient à un autre utilisateur");
        case DataFolderError::Kind::openToOthers:
            return pick("the " + keychainWord() + "’s folder " + path + " can be changed by other users" +
                            keepToYourself(path),
                        "le dossier du " + keychainWord() + " " + path +
                            " peut être modifié par d'autres utilisateurs" + keepToYourself(path));
        case DataFolderError::Kind::readableByOthers:
            // Leaves the switch for the return below, which also answers for a value outside the
            // named kinds.
            break;
    }
    return pick(
        "the " + keychainWord() + "’s folder " + path + " can be read by other users" + keepToYourself(path),
        "le dossier du " + keychainWord() + " " + path + " peut être lu par d'autres utilisateurs" +
            keepToYourself(path));
}

std::string diskFull() {
    return pick("the disk is full", "le disque est plein");
}

std::string database(int extendedCode) {
    // SQLite keeps the primary code in the low byte and the finer reason above it. For example 517
    // is 2 * 256 + 5, so it is reduced to 5 and reads as busy; without the mask it would miss its
    // case and land in default.
    const int primary = extendedCode & 0xff;
    switch (primary) {
        case 5:  // SQLITE_BUSY
        case 6:  // SQLITE_LOCKED
            return pick("the database was busy: try again in a moment",
                        "la base de données était occupée : réessaie dans un instant");
        case 13:  // SQLITE_FULL
            return diskFull();
        case 11:  // SQLITE_CORRUPT
        case 26:  // SQLITE_NOTADB
            // Takes the version without a backup, as this function has only a code to go by. A
            // caller that knows of a backup uses the overload with the optional path.
            return damagedDatabase();
        default:
            // Shows the reduced code, not the one passed in: 2067 is printed as 19.
            return pick(fmt::format("the database refused (code {})", primary),
                        fmt::format("la base de données a refusé (code {})", primary));
    }
}

std::string unexpected() {
    return pick("an unexpected error", "une erreur inattendue");
}

std::string damagedDatabase() {
    return pick("the database is damaged", "la base de données est abîmée");
}

// An empty optional says outright that there is no backup, whereas the overload without arguments
// doesn't mention backups at all. Pass nullopt only after looking for one.
std::string damagedDatabase(const std::optional<std::filesystem::path>& newestBackup) {
    if (!newestBackup)
        return pick("the database is damaged and there is no backup of it",
                    "la base de données est abîmée et n'a aucune sauvegarde");
    const std::string backup = newestBackup->string();
    return pick("the database is damaged; the newest backup is " + backup,
                "la base de données est abîmée ; la sauvegarde la plus récente est " + backup);
}

std::string foreignDatabase(const std::filesystem::path& file) {
    return pick(
        "the file " + file.string() + " is another program’s database, not Keldra’s: it was left as it is",
        "le fichier " + file.string() +
            " est la base de données d'un autre programme, pas celle de Keldra : il est resté tel quel");
}

std::string storeDoesNotKnow(const std::string& reference) {
    return pick("the store doesn’t know " + reference, "le store ne connaît pas " + reference);
}

std::string keyUnanswered() {
    return pick("App Store Connect didn’t say which key reads this app: try again in a moment",
                "App Store Connect n'a pas dit quelle clé lit cette app : réessaie dans un instant");
}

// The first matching test wins, and a test also matches derived classes, so a new type must stand
// above any base of it that is tested here. DescribedError comes first, so an error that has its
// own text keeps it whatever else it derives from.
std::string plain(const std::exception& error) {
    // The families above the texts write their own.
    if (const auto* described = as<DescribedError>(error))
        return described->plainText();
    if (const auto* unreadable = as<ParseError>(error))
        return parse(*unreadable);
    // The three decoding failures share one text, without the library's message or the place in
    // the file.
    if (as<DecodingError>(error) != nullptr || as<JSONError>(error) != nullptr ||
        as<nlohmann::json::exception>(error) != nullptr)
        return pick("a file couldn’t be read", "un fichier n'a pas pu être lu");
    if (const auto* folder = as<DataFolderError>(error)) {
        const std::string path = folder->folder().string();
        if (folder->kind() == DataFolderError::Kind::otherOwner)
            return pick("the data folder " + path + " belongs to another user",
                        "le dossier de données " + path + " appartient à un autre utilisateur");
        // The folder is narrowed wherever it can be; one reached through a link is not, so the user
        // is told how to do it.
        if (folder->kind() == DataFolderError::Kind::readableByOthers)
            return pick("the data folder " + path + " can be read by other users" + keepToYourself(path),
                        "le dossier de données " + path + " peut être lu par d'autres utilisateurs" +
                            keepToYourself(path));
        // Answers for the kind that is left once another owner and readable by others are ruled
        // out: a folder other users can change.
        return pick("the data folder " + path + " can be changed by other users" + keepToYourself(path),
                    "le dossier de données " + path + " peut être modifié par d'autres utilisateurs" +
                        keepToYourself(path));
    }
    if (const auto* target = as<ExportTargetError>(error)) {
        const std::string path = target->path().string();
        // Every named kind returns its text from Export. A value outside them leaves this block
        // and goes on through the tests below, ending in otherError if none matches.
        switch (target->kind()) {
            case ExportTargetError::Kind::relative:
                return Export::pathNotAbsolute(path);
            case ExportTargetError::Kind::parentNotFolder:
                return Export::pathNotInFolder(path);
            case ExportTargetError::Kind::notRegularFile:
                return Export::pathNotAFile(path);
            case ExportTargetError::Kind::readOnly:
                return Export::pathReadOnly(path);
            case ExportTargetError::Kind::otherOwner:
                return Export::pathOfAnotherUser(path);
            case ExportTargetError::Kind::programsOwn:
                return Export::pathIsKeldras(path);
            case ExportTargetError::Kind::othersLink:
                return Export::pathThroughOthersLink(path);
        }
    }
    // This test and the next stand above the one for FileError, so the settings file keeps its own
    // wording even if these types derive from it.
    if (const auto* large = as<Linux::PreferencesTooLarge>(error))
        return preferencesTooLarge(large->path());
    if (const auto* unreadable = as<Linux::PreferencesUnreadable>(error))
        return preferencesUnreadable(unreadable->path(), unreadable->code());
    // The one place where what() reaches the user. The pointers are used just as a yes or no,
    // since what() is virtual and can be called on the base reference.
    if (as<FileError>(error) != nullptr || as<std::filesystem::filesystem_error>(error) != nullptr)
        return error.what();
    return otherError(error);
}

std::string detail(const std::exception_ptr& error) {
    // Tested first because rethrow_exception on a null pointer is undefined behaviour.
    if (!error)
        return {};
    try {
        // Rethrowing is the standard way to reach the object behind an exception_ptr. The
        // catch-all below stops every other type, which then gives the empty text; without it,
        // asking for a log detail could itself throw the error being logged.
        std::rethrow_exception(error);
    } catch (const DescribedError& described) {
        return described.logDetail();
    } catch (...) {
    }
    return {};
}

std::string plain(const std::exception_ptr& error) {
    if (!error)
        return unexpected();
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        // Picks the overload for a reference, so both entry points give the same text for the same
        // error. The string is returned by value and stays valid after the handler ends and the
        // exception is released.
        return plain(caught);
    } catch (...) {
        return unexpected();
    }
}

}  // namespace quorvel::Strings::Errors
