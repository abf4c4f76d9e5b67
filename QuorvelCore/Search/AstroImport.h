#pragma once
// The import of another tool's keyword export (a CSV written by the Astro keyword tool): reading the
// file's bytes into rows and left-aside lines, what an import would do with them, and the import
// itself. Reading touches no database; the plan reads, the import writes in one transaction.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/TextArena.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/DeveloperAccounts/ReportRow.h"
#include "QuorvelCore/Records/Search/AstroPlan.h"

namespace quorvel {

class QuorvelDatabase;
class SQLiteConnection;

namespace AstroImport {

// What two keywords or labels of an import compare by: composed and lower-cased.
std::string keyText(std::string_view text);

// One readable line of the export; cells trimmed of white space and line breaks. Its texts are views:
// a read's rows point into their export's texts, so a million rows cost their bytes once rather than
// a string each; a row made elsewhere points into what its maker keeps.
struct Row {
    std::string_view appName{};
    std::string_view appID{};             // the App Store numeric id of a released app
    std::string_view platform{};          // lower case; empty without such a column
    std::string_view keyword{};           // case kept
    std::string_view country{};           // the store domain, lower case
    std::optional<int64_t> popularity{};  // only 5 to 100
    std::optional<Instant> lastUpdate{};
    std::string_view note{};  // line ends as LF
    std::span<const std::string_view> tags{};

    bool operator==(const Row& other) const {
        return appName == other.appName && appID == other.appID && platform == other.platform &&
               keyword == other.keyword && country == other.country && popularity == other.popularity &&
               lastUpdate == other.lastUpdate && note == other.note && std::ranges::equal(tags, other.tags);
    }
};

using Skip = AstroSkip;
using LeftOut = AstroLeftOut;

struct Export {
    std::vector<Row> rows{};         // in file order
    std::vector<Skip> skipped{};     // in file order
    std::vector<LeftOut> leftOut{};  // in file order
    // What the rows' texts point into, shared by every copy of the export.
    std::shared_ptr<const TextArena> texts{};

    bool operator==(const Export& other) const {
        return rows == other.rows && skipped == other.skipped && leftOut == other.leftOut;
    }
};

// Bytes that are not such an export at all, one past the limits of what is read, or one that would
// add more searches than a day's measurement makes (maxImportedSearches).
class Failure : public Error {
  public:
    enum class Kind { notAnAstroExport, tooLarge, tooManySearches };

    static Failure notAnAstroExport() { return Failure(Kind::notAnAstroExport); }
    static Failure tooLarge() { return Failure(Kind::tooLarge); }
    static Failure tooManySearches() { return Failure(Kind::tooManySearches); }

    Kind kind() const { return kind_; }
    bool operator==(const Failure& other) const { return kind_ == other.kind_; }

  private:
    explicit Failure(Kind kind) : Error(message(kind)), kind_(kind) {}
    static const char* message(Kind kind) {
        switch (kind) {
            case Kind::tooLarge:
                return "an Astro export past the limits read";
            case Kind::tooManySearches:
                return "an Astro export of more searches than a day measures";
            case Kind::notAnAstroExport:
                break;
        }
        return "not an Astro export";
    }
    Kind kind_;
};

using Plan = AstroPlan;

// The plan with the rows that become trackings and those whose weekly value is stored, each pointing
// into the export surveyed, which outlives the survey: a row costs a pointer, not a copy.
struct Survey {
    Plan plan{};
    std::vector<const Row*> toTrack{};
    std::vector<const Row*> popularities{};  // rows with a popularity and a last update
};

// The notes and tags that rows bring to one keyword.
struct NoteAddition {
    std::optional<int64_t> concept_{};  // absent while the keyword has no concept
    std::string meaning{};              // the keyword, composed and lower case
    std::vector<std::string> notes{};
    std::vector<std::string> tags{};

    bool operator==(const NoteAddition&) const = default;
};

// --- Reading (no database).
// Throws Failure::notAnAstroExport for bytes that are no text, hold no line, or whose header lacks
// one of "app name", "app id", "keyword", "store domain"; throws Failure::tooLarge for a file past a
// limit: more header cells than limits.columns, more records than limits.rows, or more than
// limits.cells cells in its records (records times header cells). A readable line is held to the
// rules a typed text is (VisibleText): one whose keyword, app name or id, platform or country is not a
// line of what is drawn is left out whole, a note that is not lines of it or a tag that does not clean
// (KeywordTags::clean) is left out alone, as are a cell's tags past KeywordTags::maxTags, each named in
// `leftOut`. Memory follows the
// rows read, not the records: these are read twice rather than kept. The rows' texts are copies the
// export keeps, so the bytes may go once read. Throws CancellationError when
// the running task is cancelled, checked between records and between tags.
Export read(std::string_view bytes, const ReportLimits& limits = {});
// Whether a record must be left aside as unreadable: it lacks a required cell, is the file's cut-off
// last line, holds a line break in a required cell, or holds swallowed lines of the file in another.
bool unreadable(const std::vector<std::string>& cells, const std::vector<size_t>& needed, size_t width,
                bool last, size_t idColumn, const std::set<std::string>& ids);
// The forms of the "last update" cell; none for any other text.
std::optional<Instant> date(std::string_view text);
// The Sunday (UTC) that starts the week of the instant, "yyyy-MM-dd".
std::string week(Instant instant);
// The App Store store a platform value names; none for any other platform, Android among them.
std::optional<Store> store(std::string_view platform);
// An App Store id of more than five digits on a platform of a store.
bool released(const Row& row);
// The released rows placeable in a market, one per app, country and keyword (the latest update), in
// the order their searches first show up; they point into `rows` rather than copy them.
std::vector<const Row*> importable(const std::vector<Row>& rows);
std::string appKey(const Row& row);
std::string searchKey(std::string_view app, const Market& market, std::string_view keyword);
// The one UTC calendar of the import.
const Calendar& utc();

// --- Survey, plan and import.
// The survey and the import throw Failure::tooManySearches for an export that would add more than
// maxImportedSearches searches, before anything is written.
// The survey in one read transaction. Throws the database's errors.
Plan plan(const Export& file, const QuorvelDatabase& db);
// The whole import in one write transaction; answers the plan of the survey made inside it. Throws the
// database's errors, with nothing written.
Plan apply(const Export& file, const QuorvelDatabase& db, Day today);
// The survey; without `forImport`, only the plan (no rows to track, no weekly values kept).
Survey survey(const Export& file, SQLiteConnection& connection, bool forImport = true);
// The notes and tags each keyword gains, one addition per keyword that gains some, in the order of
// its first row. Reads only.
std::vector<NoteAddition> notes(const Export& file, SQLiteConnection& connection);
// Writes the additions that `notes` gives now, those of keywords without a concept left out.
void keepNotes(const Export& file, SQLiteConnection& connection, Instant at);

}  // namespace AstroImport

}  // namespace quorvel
