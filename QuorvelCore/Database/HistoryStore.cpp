/*
 * Answers questions about an app's store history from database rows, keeping nothing in memory
 * between calls. markRead fills the ledger that wasRead looks up by source and file and that
 * archiveProgress counts by source and app, so a capture adds to the progress only when it was
 * marked with the source "wayback". listingTimeline decodes the stored captures and compares them
 * in time order, while archivedCaptures summarises the same table without decoding a listing.
 * Stored text that does not parse is left out of the result instead of failing the call.
 */
#include "QuorvelCore/Database/HistoryStore.h"

#include <charconv>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/Decoded.h"
#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Records/Listings/ListingSnapshot.h"

namespace quorvel {

namespace {

// The history_file source of web-archive captures.
constexpr std::string_view archiveLedgerSource = "wayback";
constexpr std::string_view archiveTotalPrefix = "history.archive.total.";

// The fields whose changes the archive timeline follows, in the order changes of one capture come.
constexpr ListingField timelineFields[] = {ListingField::name, ListingField::subtitle,
                                           ListingField::shortDescription};

// An optional "+" or "-" and one or more ASCII digits, nothing else, within the 64-bit range.
std::optional<int64_t> wholeNumber(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        // The sign comes off because std::from_chars takes no leading plus: "+12" is read as "12",
        // while "-12" gets its minus back below.
        text.remove_prefix(1);
    }
    // A lone sign is empty by now, and a second sign, as in "+-5", fails the digit test.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    // With the sign kept, so that the most negative number still fits.
    std::string digits = negative ? "-" + std::string(text) : std::string(text);
    int64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The text is all digits here, so what can still fail is the range: 9223372036854775808 is one
    // too large and gives no number.
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

std::optional<ListingSnapshot> decodedSnapshot(const std::string& fields) {
    return decoded<ListingSnapshot>(fields, "A stored listing snapshot");
}

}  // namespace

std::map<HistorySource, HistoryStatus> HistoryStore::historyStatuses(const QuorvelDatabase& db,
                                                                     int64_t appID) {
    return db.read([&](SQLiteConnection& connection) {
        std::map<HistorySource, HistoryStatus> statuses;
        connection.query("SELECT source, status FROM history_status WHERE app_id = ?", appID)
            .forEach([&](const SQLiteRow& row) {
                // Leaving the lambda early skips this row alone; the remaining rows are still
                // read.
                std::optional<HistorySource> source = parseHistorySource(row.text(0));
                if (!source)
                    return;
                std::optional<HistoryStatus> status = HistoryStatus::parse(row.text(1));
                if (!status)
                    return;
                statuses.insert_or_assign(*source, std::move(*status));
            });
        return statuses;
    });
}

ArchiveProgress HistoryStore::archiveProgress(const QuorvelDatabase& db, int64_t appID) {
    return db.read([&](SQLiteConnection& connection) {
        ArchiveProgress progress;
        // Counts ledger rows, not stored listings, so a capture marked read counts even if no
        // listing was saved for it.
        progress.examined =
            connection
                .scalar<int64_t>("SELECT COUNT(*) FROM history_file WHERE source = ? AND app_id = ?",
                                 archiveLedgerSource, appID)
                .value_or(0);
        // The setting is read on the connection already held, within the same read as the count.
        // For app 42 its key is "history.archive.total.42".
        if (auto total =
                SettingStore::setting(connection, std::string(archiveTotalPrefix) + std::to_string(appID)))
            progress.total = wholeNumber(*total);
        return progress;
    });
}

std::vector<ArchivedChange> HistoryStore::listingTimeline(const QuorvelDatabase& db, int64_t appID) {
    return db.read([&](SQLiteConnection& connection) {
        std::vector<ArchivedChange> changes;
        // Holds the newest value of each followed field across captures, so a change is measured
        // against the last capture that had the field, not simply the one before. With names A,
        // none, B the third capture reports A to B.
        std::map<ListingField, std::string> lastSeen;
        size_t position = 0;
        connection
            .query("SELECT captured_at, fields FROM archived_listing WHERE app_id = ? ORDER BY captured_at",
                   appID)
            .forEach([&](const SQLiteRow& row) {
                // An unreadable capture still takes its place, so the one after it is no first capture.
                const size_t here = position++;
                std::optional<ListingSnapshot> snapshot = decodedSnapshot(row.text(1));
                if (!snapshot)
                    return;
                for (ListingField field : timelineFields) {
                    auto value = snapshot->fields.find(field);
                    if (value == snapshot->fields.end())
                        continue;  // a field the capture lacks keeps its last seen value
                    auto seen = lastSeen.find(field);
                    // A field not seen before also counts as different. If the first capture has
                    // no subtitle and the second has one, the change carries no old value.
                    const bool differs = seen == lastSeen.end() || seen->second != value->second;
                    // The first row by time never reports a change. If that row is unreadable, the
                    // second is at position 1 and reports its fields as changes without an old
                    // value.
                    if (here > 0 && differs) {
                        std::optional<std::string> old;
                        if (seen != lastSeen.end())
                            old = seen->second;
                        changes.push_back(ArchivedChange{row.text(0), field, std::move(old), value->second});
                    }
                    // Must follow the comparison, since `seen` points at this same entry and `old`
                    // is copied from it. It also runs for the first capture, which is how the
                    // starting values are set.
                    lastSeen[field] = value->second;
                }
            });
        return changes;
    });
}

HistoryStore::ArchivedCaptures HistoryStore::archivedCaptures(const QuorvelDatabase& db, int64_t appID) {
    return db.read([&](SQLiteConnection& connection) {
        ArchivedCaptures captures;
        // An aggregate without GROUP BY yields one row even when nothing matches: the count is
        // then 0 and both stamps are NULL, hence the optional reads below. MIN and MAX compare the
        // stamps as stored, the order listingTimeline sorts by.
        SQLiteStatement statement = connection.query(
            "SELECT COUNT(*) AS n, MIN(captured_at) AS first, MAX(captured_at) AS last FROM archived_listing "
            "WHERE app_id = ?",
            appID);
        if (!statement.step())
            return captures;
        const SQLiteRow row = statement.row();
        captures.count = row.get<std::optional<int64_t>>(0).value_or(0);
        if (auto first = row.optionalText(1))
            captures.first = ArchivedChange::dayOfStamp(*first);
        if (auto last = row.optionalText(2))
            captures.last = ArchivedChange::dayOfStamp(*last);
        return captures;
    });
}

bool HistoryStore::wasRead(const QuorvelDatabase& db, std::string_view source, std::string_view file) {
    return db.read([&](SQLiteConnection& connection) {
        // The row's content does not matter: step() tells whether there is one.
        return connection.query("SELECT 1 FROM history_file WHERE source = ? AND file_id = ?", source, file)
            .step();
    });
}

void HistoryStore::markRead(const QuorvelDatabase& db, std::string_view source, std::string_view file,
                            int64_t appID, Instant at) {
    db.write([&](SQLiteConnection& connection) {
        // The row is keyed by source and file, not by app. Marking the same file again for another
        // app moves the row, and archiveProgress then counts it for the new app instead of the old
        // one.
        connection.execute(
            "INSERT OR REPLACE INTO history_file (source, file_id, app_id, read_at) VALUES (?, ?, ?, ?)",
            source, file, appID, databaseStamp(at));
    });
}

}  // namespace quorvel
