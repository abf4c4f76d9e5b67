#pragma once
// The short text of any failure, in the interface language, for callers to put into their own
// sentences: a fragment in lower case (proper names aside) without a full stop.
//
// plain() is the one entry point. The families above the texts (DescribedError) give their own text
// through these functions; plain() knows the lower families and answers "an unexpected error" for
// every other error of the system, so a developer-facing what() never reaches the user. A file error
// of the platform shows its own description; any other exception (a library's, or a bug) is logged
// through logUnexpected and shown as "an unexpected error" too.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "QuorvelCore/Base/DataFolderError.h"
#include "QuorvelCore/Records/Measurement/MeasurementReasons.h"

namespace quorvel {

class ParseError;

namespace Strings::Errors {

// A request that got no answer, by its URL-loading code; codes without a text of their own print
// their number ("the network failed (code -999)").
std::string network(int32_t code);
// Why a store request failed.
std::string failure(FailureReason reason);
// A store answer that could not be read; only a server error shows its code.
std::string parse(const ParseError& error);
// The secret store refused, with the C library's message for the status as an error number.
std::string keychain(int32_t status);
// The secret store's key file belongs to another user, who could read every secret.
std::string keyOfAnotherUser(const std::filesystem::path& keyFile);
// The secret store's key file is a link, a FIFO or a device: it is neither followed nor changed.
std::string keyNotAFile(const std::filesystem::path& keyFile);
// Why the preferences file at the path cannot be read, by the errno of the read (EFBIG past its
// limit, Files's notAFile, ENOENT for a link to nothing).
std::string preferencesUnreadable(const std::filesystem::path& file, int code);
// A change refused as it would take the preferences file past what the programs read.
std::string preferencesTooLarge(const std::filesystem::path& file);
// The secret store's folder may not be used: another user's, or reached through a link and open to
// others (with how to make it private).
std::string keychainFolder(const std::filesystem::path& folder, DataFolderError::Kind why);
// "the disk is full".
std::string diskFull();
// A failure of the database, by the primary result code (the low 8 bits of the extended one).
std::string database(int extendedCode);
// "the database is damaged".
std::string damagedDatabase();
// The database is damaged, and the newest backup of it when there is one.
std::string damagedDatabase(const std::optional<std::filesystem::path>& newestBackup);
// The file at the database's path is another program's SQLite database: it is left as it is.
std::string foreignDatabase(const std::filesystem::path& file);
// "no connection".
std::string noConnection();
// The store knows no app by the reference the user gave.
std::string storeDoesNotKnow(const std::string& reference);
// App Store Connect did not say which key reads an app.
std::string keyUnanswered();
// "an unexpected error".
std::string unexpected();

// What a log line adds after plain(): for a database failure " (<file>: <SQLite's own message>)",
// else nothing. Never shown to the user. Never throws.
std::string detail(const std::exception_ptr& error);

// The text of any caught error. Never throws; logs an exception it hides the text of.
std::string plain(const std::exception& error);
// The same for an error caught as a pointer; a null pointer or an exception that is not a
// std::exception gives unexpected().
std::string plain(const std::exception_ptr& error);

}  // namespace Strings::Errors

}  // namespace quorvel
