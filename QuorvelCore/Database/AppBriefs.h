#pragma once
// An app's brief (table app_brief), saved trimmed, cut to AppBrief::limit characters, removed when
// nothing is left; and whether a listing proposal is stored for it. The database's errors are thrown
// unchanged; a failed save leaves the brief before.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/Time.h"

namespace quorvel {
class QuorvelDatabase;
class SQLiteConnection;
struct AppBrief;
}  // namespace quorvel

namespace quorvel::AppBriefs {

// The app's brief; none when it has none.
std::optional<AppBrief> brief(const QuorvelDatabase& db, int64_t appID);
// Whether a listing proposal of the app for that locale is stored: one of its 20 newest rows of
// that locale names a store that exists.
bool hasProposal(const QuorvelDatabase& db, int64_t appID, const std::string& locale);

// The text a save keeps: trimmed, cut to AppBrief::limit characters (VisibleText::cut) and trimmed
// again; empty when nothing is left.
std::string kept(std::string_view text);

// In one write of its own.
void saveBrief(const QuorvelDatabase& db, int64_t appID, std::string_view text, Instant at);
// Inside the caller's write.
void saveBrief(SQLiteConnection& connection, int64_t appID, std::string_view text, Instant at);

}  // namespace quorvel::AppBriefs
