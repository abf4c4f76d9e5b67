/*
 * Stores a note and a set of tags per keyword concept and gathers both, with the concept of each
 * phrase, into one lookup. The forms taking a database open the access, and the notes and adding
 * of tags then go through the connection forms. Tags are matched by their lowercased form here and
 * not in SQL, so that a new tag takes over the spelling already in use.
 */
#include "QuorvelCore/Database/NoteStore.h"

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Records/Search/KeywordTags.h"

namespace quorvel {

KeywordNotes NoteStore::keywordNotes(const QuorvelDatabase& db) {
    return db.read([](SQLiteConnection& connection) { return keywordNotes(connection); });
}

// A concept has an entry in byConcept only when it has a note or a tag, while conceptOfPhrase also
// covers phrases whose concept has neither.
KeywordNotes NoteStore::keywordNotes(SQLiteConnection& connection) {
    KeywordNotes notes;
    connection.query("SELECT concept_id, note FROM concept_note").forEach([&](const SQLiteRow& row) {
        notes.byConcept[RowDecoding::required<int64_t>(row, 0)].note =
            RowDecoding::required<std::string>(row, 1);
    });
    // Collected per concept first, since sortedDistinct needs the whole list to drop repeats.
    std::map<int64_t, std::vector<std::string>> tags;
    connection.query("SELECT concept_id, tag FROM concept_tag").forEach([&](const SQLiteRow& row) {
        tags[RowDecoding::required<int64_t>(row, 0)].push_back(RowDecoding::required<std::string>(row, 1));
    });
    for (auto& [conceptID, list] : tags)
        notes.byConcept[conceptID].tags = KeywordTags::sortedDistinct(std::move(list));
    connection.query("SELECT id, concept_id FROM phrase").forEach([&](const SQLiteRow& row) {
        notes.conceptOfPhrase[RowDecoding::required<int64_t>(row, 0)] =
            RowDecoding::required<int64_t>(row, 1);
    });
    return notes;
}

void NoteStore::setNote(const QuorvelDatabase& db, std::string_view note, int64_t conceptID, Instant at) {
    db.write([&](SQLiteConnection& connection) { setNote(connection, note, conceptID, at); });
}

void NoteStore::setNote(SQLiteConnection& connection, std::string_view note, int64_t conceptID, Instant at) {
    // Trimming only decides whether the note is blank; the text stored below keeps its outer white
    // space.
    if (trimmingWhitespace(note).empty()) {
        connection.execute("DELETE FROM concept_note WHERE concept_id = ?", conceptID);
        return;
    }
    connection.execute("INSERT OR REPLACE INTO concept_note (concept_id, note, updated_at) VALUES (?, ?, ?)",
                       conceptID, note, databaseStamp(at));
}

std::optional<std::string> NoteStore::addTag(const QuorvelDatabase& db, std::string_view tag,
                                             int64_t conceptID) {
    // Tested before the write is opened, so a tag that cleans to nothing takes no write access.
    if (!KeywordTags::clean(tag))
        return std::nullopt;
    return db.write([&](SQLiteConnection& connection) { return addTag(connection, tag, conceptID); });
}

std::optional<std::string> NoteStore::addTag(SQLiteConnection& connection, std::string_view tag,
                                             int64_t conceptID) {
    // Tested here as well, because building TagSpellings reads the whole tag table.
    if (!KeywordTags::clean(tag))
        return std::nullopt;
    TagSpellings spellings(connection);
    return addTag(connection, tag, conceptID, spellings);
}

std::optional<std::string> NoteStore::addTag(SQLiteConnection& connection, std::string_view tag,
                                             int64_t conceptID, TagSpellings& spellings) {
    const std::optional<std::string> cleaned = KeywordTags::clean(tag);
    if (!cleaned)
        return std::nullopt;
    // With "Work" stored on another concept, "work" is added as "Work". A concept that already has
    // that spelling ignores the insert and still answers it.
    std::string used = spellings.take(*cleaned);
    connection.execute("INSERT OR IGNORE INTO concept_tag (concept_id, tag) VALUES (?, ?)", conceptID, used);
    return std::optional<std::string>(std::move(used));
}

NoteStore::TagSpellings::TagSpellings(SQLiteConnection& connection) {
    connection.query("SELECT tag FROM concept_tag ORDER BY rowid").forEach([&](const SQLiteRow& row) {
        std::string stored = RowDecoding::required<std::string>(row, 0);
        // Moving in the same call is sound: try_emplace takes references, so the lowercased key is
        // computed before the text is moved from, and a key already present keeps its first
        // spelling.
        byLowercase_.try_emplace(lowercased(stored), std::move(stored));
    });
}

const std::string& NoteStore::TagSpellings::take(const std::string& cleaned) {
    // The reference outlives later additions, because an unordered_map does not move its elements
    // when it grows.
    return byLowercase_.try_emplace(lowercased(cleaned), cleaned).first->second;
}

void NoteStore::removeTag(const QuorvelDatabase& db, std::string_view tag, int64_t conceptID) {
    db.write([&](SQLiteConnection& connection) {
        const std::string wanted = lowercased(tag);
        std::vector<std::string> matching;
        connection.query("SELECT tag FROM concept_tag WHERE concept_id = ?", conceptID)
            .forEach([&](const SQLiteRow& row) {
                std::string stored = RowDecoding::required<std::string>(row, 0);
                if (lowercased(stored) == wanted)
                    matching.push_back(std::move(stored));
            });
        // The rows are deleted after the query has ended, so the table does not change while it is
        // being read.
        for (const std::string& stored : matching)
            connection.execute("DELETE FROM concept_tag WHERE concept_id = ? AND tag = ?", conceptID, stored);
    });
}

}  // namespace quorvel
