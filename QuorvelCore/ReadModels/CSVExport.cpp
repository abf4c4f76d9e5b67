#include "QuorvelCore/ReadModels/CSVExport.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/ExportTarget.h"
#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/FormulaGuard.h"
#include "QuorvelCore/Database/NoteStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/ReadModels/DataTables+Screens.h"
#include "QuorvelCore/ReadModels/PhraseOrder.h"
#include "QuorvelCore/Records/Common/DataTable+Writers.h"

namespace quorvel::CSVExport {

namespace {

constexpr std::string_view header =
    "day,app,store,country,concept,phrase,status,rank,rank_min,rank_max,detail,samples,results,source,note,"
    "tags\n";

}  // namespace

const std::string_view finalsQuery =
    "SELECT observation.*, app.name AS app_name, app.store AS app_store, market.country, concept.label, "
    "phrase.text,\n"
    "       concept.id AS concept_id\n"
    "FROM observation\n"
    "JOIN app ON app.id = observation.app_id\n"
    "JOIN phrase ON phrase.id = observation.phrase_id\n"
    "JOIN concept ON concept.id = phrase.concept_id\n"
    "JOIN market ON market.id = phrase.market_id\n"
    "WHERE observation.sample = -1 AND observation.day >= ? AND observation.day <= ?\n"
    "ORDER BY observation.day, app.id, market.country, phrase.text";

namespace {

// The finals in the primary key's order (day, then app), read without a join or a sort: the
// names, countries and concepts of the few apps and phrases are joined here, and each day's rows
// of one app sorted by country and phrase text, which is the order finalsQuery gives.
constexpr std::string_view finalRowsQuery =
    "SELECT day, app_id, phrase_id, status_kind, rank, rank_min, rank_max, detail, samples, total_count, "
    "source\n"
    "FROM observation WHERE sample = -1 AND day >= ? AND day <= ? ORDER BY day, app_id";
constexpr std::string_view appsQuery = "SELECT id, name, store FROM app";
constexpr std::string_view phrasesQuery =
    "SELECT phrase.id, market.country, concept.label, phrase.text, concept.id\n"
    "FROM phrase JOIN concept ON concept.id = phrase.concept_id JOIN market ON market.id = phrase.market_id";

enum class Cell { text, integer };

// The observation's cells after the phrase's: status to source, columns 3 to 10 of finalRowsQuery.
constexpr std::array<Cell, 8> readingCells{{Cell::text, Cell::integer, Cell::integer, Cell::integer,
                                            Cell::text, Cell::integer, Cell::integer, Cell::text}};
constexpr int firstReadingColumn = 3;

void appendCell(std::string& line, std::string_view cell) {
    if (FormulaGuard::needsMark(cell)) {
        appendQuotedCell(line, "'" + std::string(cell), ',');
    } else {
        appendQuotedCell(line, cell, ',');
    }
}

std::string joinedTags(const std::vector<std::string>& tags) {
    std::string joined;
    for (const std::string& tag : tags) {
        if (!joined.empty())
            joined += ", ";
        joined += tag;
    }
    return joined;
}

// The cell's text as the line holds it: marked and quoted as needed.
std::string encodedCell(std::string_view cell) {
    std::string encoded;
    appendCell(encoded, cell);
    return encoded;
}

// An app's cells: ",name,store".
struct AppCells {
    std::string cells;
};

// A phrase's sort keys and its cells.
struct PhraseCells {
    std::string country;
    std::string text;
    std::string cells;   // ",country,concept,phrase,"
    std::string ending;  // ",note,tags"
    uint32_t order = 0;  // its place by country, then phrase text; equal keys share one
};

// The status cells repeat the row before more often than not, so each column keeps its last cell's
// encoding and makes it again only on a new text.
class ColumnCells {
  public:
    void append(std::string& line, std::string_view cell) {
        if (!valid_ || cell != raw_) {
            raw_.assign(cell);
            encoded_ = encodedCell(cell);
            valid_ = true;
        }
        line += encoded_;
    }

  private:
    bool valid_ = false;
    std::string raw_;
    std::string encoded_;
};

std::optional<std::string> textOf(const SQLiteRow& row, int column) {
    if (row.isNull(column))
        return std::nullopt;
    return std::string(row.textView(column));
}

// Digits alone are never marked nor quoted: only a negative number goes through the guard.
void appendInteger(std::string& line, int64_t value) {
    if (value < 0) {
        const fmt::format_int number(value);
        appendCell(line, std::string_view(number.data(), number.size()));
        return;
    }
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    line.append(digits, written.ptr);
}

// Calls sink(text) with the header and then the lines of the readings, a day's lines of one app at
// a time, all inside one read access.
template <typename Sink>
int64_t eachLine(const QuorvelDatabase& db, Day from, Day to, Sink&& sink) {
    return db.read([&](SQLiteConnection& connection) {
        const KeywordNotes notes = NoteStore::keywordNotes(connection);
        std::unordered_map<int64_t, AppCells> apps;
        {
            SQLiteStatement statement = connection.query(appsQuery);
            const SQLiteRow row = statement.row();
            while (statement.step()) {
                std::string cells = ",";
                if (std::optional<std::string> name = textOf(row, 1))
                    appendCell(cells, *name);
                cells += ',';
                if (std::optional<std::string> store = textOf(row, 2))
                    appendCell(cells, *store);
                apps.emplace(row.int64(0), AppCells{std::move(cells)});
            }
        }
        std::unordered_map<int64_t, PhraseCells> phrases;
        {
            SQLiteStatement statement = connection.query(phrasesQuery);
            const SQLiteRow row = statement.row();
            while (statement.step()) {
                PhraseCells phrase;
                phrase.country = textOf(row, 1).value_or("");
                phrase.text = textOf(row, 3).value_or("");
                phrase.cells = ",";
                if (!row.isNull(1))
                    appendCell(phrase.cells, phrase.country);
                phrase.cells += ',';
                if (std::optional<std::string> label = textOf(row, 2))
                    appendCell(phrase.cells, *label);
                phrase.cells += ',';
                if (!row.isNull(3))
                    appendCell(phrase.cells, phrase.text);
                phrase.cells += ',';
                const auto note = notes.byConcept.find(row.int64(4));
                phrase.ending = note == notes.byConcept.end()
                                    ? ",,"
                                    : "," + encodedCell(note->second.note) + "," +
                                          encodedCell(joinedTags(note->second.tags));
                phrases.emplace(row.int64(0), std::move(phrase));
            }
        }
        placeByCountryThenText(phrases, &PhraseCells::order);

        sink(header);
        // One day's readings of one app: their phrase and where their own cells lie in `own`, sorted
        // before they are written. The buffers are kept from group to group.
        struct Pending {
            uint32_t order;
            uint32_t arrival;
            const PhraseCells* phrase;
            size_t offset;
            size_t size;
        };
        std::vector<Pending> group;
        std::string own;
        std::string text;
        std::string groupDay;
        int64_t groupApp = 0;
        const AppCells* groupCells = nullptr;
        int64_t count = 0;
        const auto flush = [&] {
            std::sort(group.begin(), group.end(), [](const Pending& a, const Pending& b) {
                return a.order != b.order ? a.order < b.order : a.arrival < b.arrival;
            });
            const std::string dayCell = encodedCell(groupDay);
            text.clear();
            for (const Pending& pending : group) {
                text += dayCell;
                text += groupCells->cells;
                text += pending.phrase->cells;
                text.append(own, pending.offset, pending.size);
                text += pending.phrase->ending;
                text += '\n';
            }
            sink(std::string_view(text));
            group.clear();
            own.clear();
        };

        SQLiteStatement statement = connection.query(finalRowsQuery, from.string(), to.string());
        const SQLiteRow row = statement.row();
        std::array<ColumnCells, readingCells.size()> cells{};
        std::array<SQLiteRow::Cell, firstReadingColumn + readingCells.size()> values;
        while (statement.step()) {
            // A whole history runs for seconds: a cancelled task stops between rows, before the rename.
            if ((count & 0xFFFF) == 0)
                Task::checkCancellation();
            row.cells(0, values);
            const std::string_view day = values[0].kind == SQLITE_TEXT ? values[0].text : row.textView(0);
            const int64_t appID = values[1].kind == SQLITE_INTEGER ? values[1].integer : row.int64(1);
            if (group.empty() || appID != groupApp || day != groupDay) {
                if (!group.empty())
                    flush();
                groupDay.assign(day);
                groupApp = appID;
                const auto app = apps.find(appID);
                groupCells = app == apps.end() ? nullptr : &app->second;
            }
            const auto phrase =
                phrases.find(values[2].kind == SQLITE_INTEGER ? values[2].integer : row.int64(2));
            // As the join: a reading whose app or phrase is gone is no line.
            if (!groupCells || phrase == phrases.end())
                continue;
            const size_t offset = own.size();
            for (size_t i = 0; i < readingCells.size(); ++i) {
                if (i > 0)
                    own += ',';
                const int column = firstReadingColumn + static_cast<int>(i);
                const SQLiteRow::Cell& value = values[column];
                if (value.kind == SQLITE_NULL)
                    continue;
                if (readingCells[i] == Cell::integer) {
                    appendInteger(own, value.kind == SQLITE_INTEGER ? value.integer : row.int64(column));
                } else {
                    cells[i].append(own, value.kind == SQLITE_TEXT ? value.text : row.textView(column));
                }
            }
            group.push_back(Pending{phrase->second.order, static_cast<uint32_t>(group.size()),
                                    &phrase->second, offset, own.size() - offset});
            ++count;
        }
        if (!group.empty())
            flush();
        return count;
    });
}

}  // namespace

std::string finals(const QuorvelDatabase& db, Day from, Day to) {
    std::string text;
    eachLine(db, from, to, [&](std::string_view line) { text += line; });
    return text;
}

Written writeFinals(const QuorvelDatabase& db, Day from, Day to, const std::filesystem::path& file,
                    std::span<const std::filesystem::path> own) {
    const ExportTarget target = checkExportTarget(file, own);
    Files::AtomicFile out(file, target.entry());
    const int64_t count = eachLine(db, from, to, [&](std::string_view line) { out.append(line); });
    out.commit();
    return Written{count, out.keptAccess()};
}

Written writeHistory(const QuorvelDatabase& db, Day from, Day to, std::string_view decimalSeparator,
                     const std::filesystem::path& file, std::span<const std::filesystem::path> own) {
    const ExportTarget target = checkExportTarget(file, own);
    Files::AtomicFile out(file, target.entry());
    const char separator = csvSeparator(decimalSeparator);
    std::string lines(csvByteOrderMark);
    const std::vector<std::string> columns = DataTables::historyColumns();
    const std::vector<std::string_view> header(columns.begin(), columns.end());
    appendCSVLine(lines, header, separator);
    // The day, app, store and country run down many rows alike: each keeps its last cell's encoding.
    struct Repeated {
        std::string cell;
        std::string encoded;
        bool known = false;
    };
    std::array<Repeated, 4> repeated;
    const int64_t count =
        DataTables::eachHistoryRow(db, from, to, [&](std::span<const std::string_view> cells) {
            for (size_t i = 0; i < cells.size(); ++i) {
                if (i > 0)
                    lines += separator;
                if (i >= repeated.size()) {
                    appendCSVCell(lines, cells[i], separator);
                    continue;
                }
                Repeated& last = repeated[i];
                if (!last.known || last.cell != cells[i]) {
                    last.cell.assign(cells[i]);
                    last.encoded.clear();
                    appendCSVCell(last.encoded, cells[i], separator);
                    last.known = true;
                }
                lines += last.encoded;
            }
            lines += "\r\n";
            // AtomicFile writes a piece of a megabyte or more as it is, without copying it first.
            if (lines.size() >= 1 << 20) {
                out.append(lines);
                lines.clear();
            }
        });
    out.append(lines);
    out.commit();
    return Written{count, out.keptAccess()};
}

}  // namespace quorvel::CSVExport
