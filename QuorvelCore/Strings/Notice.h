#pragma once
// The notice strip: problems of a page load or of the database, and the one-line outcome of each
// user action. Error texts inserted here come from Strings::Errors.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/Linux.h"

namespace quorvel::Strings::Notice {

// The preferences file that does not read, with its path and what to do; nothing when it reads.
std::optional<std::string> preferencesProblem(const Linux::PreferencesState& state);

std::string databaseUnreadable(std::string_view error);
std::string tryAgain();
std::string backgroundFailed();
// The daily time is set but no quorvel-agent lies beside the server.
std::string agentMissing();
std::string close();
std::string readFailed(std::string_view error);
std::string noDatabase();
std::string pasteALink();
std::string added(std::string_view name);
std::string alreadyHere(std::string_view name);
std::string nowMine(std::string_view name);
std::string nowCompetitor(std::string_view name);
std::string isYours(std::string_view name);
std::string halfFollowed(std::string_view name, std::string_view error);
std::string notFoundInUS(std::string_view reference);
std::string addFailed(std::string_view error);
std::string removeFailed(std::string_view name, std::string_view error);
std::string trackNeeds();
std::string unknownCountry(std::string_view code);
std::string invalidMeaning();
std::string tracked(std::string_view keyword, std::string_view country);
std::string trackFailed(std::string_view error);
std::string exportFailed(std::string_view error);
// The outcome of copying a table; only exactly 1 row is singular.
std::string copied(int64_t rows);
// No clipboard program is installed.
std::string notCopied();
std::string saved(std::string_view file);
// Saved, but the file it replaced was shared through an access list or carried attributes that the
// new one could not be given.
std::string savedWithoutAccessList(std::string_view file);
std::string saveFailed(std::string_view error);
std::string dailyAt(std::string_view time);
std::string scheduleFailed(std::string_view error);
// The same failure in the strip every page carries, which must say what could not be set.
std::string dailyMeasurementNotSet(std::string_view error);
// What a page that shows an app says while no app is on screen.
std::string noApp();

}  // namespace quorvel::Strings::Notice
