#pragma once
// The user's notes and tags on the keyword concepts (tables concept_note and concept_tag). The
// connection forms run inside an access the caller already holds. Every operation throws the
// database's errors unchanged.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Search/KeywordNotes.h"

namespace quorvel {

class QuorvelDatabase;
class SQLiteConnection;

namespace NoteStore {

// Every note and tag, and the concept of every phrase; each concept's tags without repeats that
// differ only in case, sorted by KeywordTags::sorted.
KeywordNotes keywordNotes(const QuorvelDatabase& db);
// Stores the note as given with the time of the change; a note blank once trimmed of white space
// and line breaks deletes the concept's note instead.
void setNote(const QuorvelDatabase& db, std::string_view note, int64_t conceptID, Instant at);
// Adds the cleaned tag (KeywordTags::clean) to the concept, in the spelling of an existing tag of
// any concept that is equal ignoring case; answers the spelling used, or nothing (storing nothing)
// when the tag cleans to nothing.
std::optional<std::string> addTag(const QuorvelDatabase& db, std::string_view tag, int64_t conceptID);
// Deletes every tag of the concept equal to the given one ignoring case.
void removeTag(const QuorvelDatabase& db, std::string_view tag, int64_t conceptID);
// Keyword-export import: the notes and tags queries inside the caller's access.
KeywordNotes keywordNotes(SQLiteConnection& connection);
// The concept's stored note as stored; empty when it has none.
std::string note(SQLiteConnection& connection, int64_t conceptID);
void setNote(SQLiteConnection& connection, std::string_view note, int64_t conceptID, Instant at);
std::optional<std::string> addTag(SQLiteConnection& connection, std::string_view tag, int64_t conceptID);

// The stored tags' spellings by their lowercased form, the first stored winning: read once for an
// import that adds many tags in one access, rather than reading the tag table for each.
class TagSpellings {
  public:
    explicit TagSpellings(SQLiteConnection& connection);
    // The stored spelling equal to `cleaned` ignoring case; else `cleaned`, which later tags take.
    const std::string& take(const std::string& cleaned);

  private:
    std::unordered_map<std::string, std::string> byLowercase_;
};
std::optional<std::string> addTag(SQLiteConnection& connection, std::string_view tag, int64_t conceptID,
                                  TagSpellings& spellings);

}  // namespace NoteStore

}  // namespace quorvel
