/*
 * Reads, saves and removes an app's row in app_brief, and checks the proposal table for a row with
 * a known store. The saveBrief that takes the database opens a write and hands its connection to
 * the other form, so both follow the same path. That path passes the text through kept first, and
 * what is left decides between replacing the row and deleting it.
 */
#include "QuorvelCore/Database/AppBriefs.h"

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/VisibleText.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Records/Onboarding/AppBrief.h"

namespace quorvel {

std::optional<AppBrief> AppBriefs::brief(const QuorvelDatabase& db, int64_t appID) {
    return db.read([&](SQLiteConnection& connection) -> std::optional<AppBrief> {
        SQLiteStatement statement = connection.query("SELECT * FROM app_brief WHERE app_id = ?", appID);
        if (!statement.step())
            return std::nullopt;
        const SQLiteRow& row = statement.row();
        return AppBrief{RowDecoding::required<int64_t>(row, "app_id"),
                        RowDecoding::required<std::string>(row, "text"),
                        RowDecoding::required<Instant>(row, "updated_at")};
    });
}

bool AppBriefs::hasProposal(const QuorvelDatabase& db, int64_t appID, const std::string& locale) {
    return db.read([&](SQLiteConnection& connection) {
        bool found = false;
        // The newest rows first, as the proposer reads them; a row of a store no version knows is
        // one the proposer cannot show either.
        connection
            .query(
                "SELECT store FROM proposal WHERE app_id = ? AND locale = ? ORDER BY created_at DESC, id "
                "DESC "
                "LIMIT 20",
                appID, locale)
            .forEach([&](const SQLiteRow& row) {
                // The loop still visits the remaining rows after a hit; this check only spares
                // decoding them.
                if (!found)
                    found = parseStore(RowDecoding::required<std::string>(row, 0)).has_value();
            });
        return found;
    });
}

void AppBriefs::saveBrief(const QuorvelDatabase& db, int64_t appID, std::string_view text, Instant at) {
    db.write([&](SQLiteConnection& connection) { saveBrief(connection, appID, text, at); });
}

// The cut can end just after a space, and the second trim removes it. If the limit were 5, " good
// day" would be trimmed to "good day", cut to "good " and trimmed to "good".
std::string AppBriefs::kept(std::string_view text) {
    return trimmingWhitespace(
        VisibleText::cut(trimmingWhitespace(text), static_cast<size_t>(AppBrief::limit)));
}

void AppBriefs::saveBrief(SQLiteConnection& connection, int64_t appID, std::string_view text, Instant at) {
    const std::string kept = AppBriefs::kept(text);
    // Saving only whitespace therefore removes an existing brief, and brief then gives none
    // instead of one with empty text.
    if (kept.empty())
        connection.execute("DELETE FROM app_brief WHERE app_id = ?", appID);
    else
        connection.execute("INSERT OR REPLACE INTO app_brief (app_id, text, updated_at) VALUES (?, ?, ?)",
                           appID, kept, databaseStamp(at));
}

}  // namespace quorvel
