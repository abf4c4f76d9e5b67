#include "QuorvelCore/ReadModels/CSVExport.h"

#include <fmt/format.h>

#include <array>
#include <unordered_map>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/ExportTarget.h"
#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/FormulaGuard.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Records/DataTable+Writers.h"

namespace quorvel::CSVExport {

namespace {

constexpr std::string_view header =
    "day,app,store,country,concept,phrase,status,rank,rank_min,rank_max,detail,samples,results,source,note,tags\n";

}  // namespace

const std::string_view finalsQuery =
    "SELECT observation.*, app.name AS app_name, app.store AS app_store, market.country, concept.label, phrase.text,\n"
    "       concept.id AS concept_id\n"
    "FROM observation\n"
    "JOIN app ON app.id = observation.app_id\n"
    "JOIN phrase ON phrase.id = observation.phrase_id\n"
    "JOIN concept ON concept.id = phrase.concept_id\n"
    "JOIN market ON market.id = phrase.market_id\n"
    "WHERE observation.sample = -1 AND observation.day >= ? AND observation.day <= ?\n"
    "ORDER BY observation.day, app.id, market.country, phrase.text";

namespace {

enum class Cell { text, integer };

struct Column {
    std::string_view name;
    Cell cell;
};

// The row's columns of cells 1 to 14; the note and tags follow from concept_id.
constexpr std::array<Column, 14> columns{{
    {"day", Cell::text},        {"app_name", Cell::text},  {"app_store", Cell::text},
    {"country", Cell::text},    {"label", Cell::text},     {"text", Cell::text},
    {"status_kind", Cell::text}, {"rank", Cell::integer},  {"rank_min", Cell::integer},
    {"rank_max", Cell::integer}, {"detail", Cell::text},   {"samples", Cell::integer},
    {"total_count", Cell::integer}, {"source", Cell::text},
}};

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
        if (!joined.empty()) joined += ", ";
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

// Most text cells repeat the row before (the day, the app, its store, the country, the source, the
// status), so each column keeps its last cell's encoding and makes it again only on a new text.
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

// Calls sink(line) with the header and then each reading's line, all inside one read access.
template <typename Sink>
int64_t eachLine(const QuorvelDatabase& db, Day from, Day to, Sink&& sink) {
    return db.read([&](SQLiteConnection& connection) {
        // The note and tags cells of each concept, made once: ",note,tags".
        std::unordered_map<int64_t, std::string> endings;
        for (const auto& [conceptID, note] : QuorvelDatabase::keywordNotes(connection).byConcept)
            endings.emplace(conceptID, "," + encodedCell(note.note) + "," + encodedCell(joinedTags(note.tags)));
        const std::string noEnding = ",,";
        SQLiteStatement statement = connection.query(finalsQuery, from.string(), to.string());
        const SQLiteRow row = statement.row();
        std::array<int, columns.size()> index{};
        for (size_t i = 0; i < columns.size(); ++i) index[i] = row.columnIndex(columns[i].name);
        const int conceptColumn = row.columnIndex("concept_id");
        std::array<ColumnCells, columns.size()> cells{};

        sink(header);
        std::string line;
        int64_t count = 0;
        while (statement.step()) {
            // A whole history runs for seconds: a cancelled task stops between rows, before the rename.
            if ((count & 0xFFFF) == 0) Task::checkCancellation();
            line.clear();
            for (size_t i = 0; i < columns.size(); ++i) {
                if (i > 0) line += ',';
                if (row.isNull(index[i])) continue;
                if (columns[i].cell == Cell::integer) {
                    const fmt::format_int number(row.int64(index[i]));
                    appendCell(line, std::string_view(number.data(), number.size()));
                } else {
                    cells[i].append(line, row.textView(index[i]));
                }
            }
            const auto ending = endings.find(row.int64(conceptColumn));
            line += ending != endings.end() ? ending->second : noEnding;
            line += '\n';
            sink(std::string_view(line));
            ++count;
        }
        return count;
    });
}

}  // namespace

std::string finals(const QuorvelDatabase& db, Day from, Day to) {
    std::string text;
    eachLine(db, from, to, [&](std::string_view line) { text += line; });
    return text;
}

int64_t writeFinals(const QuorvelDatabase& db, Day from, Day to, const std::filesystem::path& file) {
    checkExportTarget(file);
    Files::AtomicFile out(file);
    const int64_t count = eachLine(db, from, to, [&](std::string_view line) { out.append(line); });
    out.commit();
    return count;
}

}  // namespace quorvel::CSVExport
