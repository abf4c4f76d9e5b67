/*
 * Turns the read models of the rank screens, and the stored final readings, into tables of text
 * cells. The screen tables need their model alone: each sets its name and columns, then adds rows
 * whose cells follow the same column order. Shared helpers write absent values as empty cells and
 * send statuses through one formatter, so a status reads the same from table to table. The history
 * instead loads apps and phrases first, then merges one database cursor per app by day and hands
 * each row to a callback, which history() uses to fill its table.
 */
#include "QuorvelCore/ReadModels/DataTables+Screens.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RecordRows.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/ReadModels/KeywordDetailModel.h"
#include "QuorvelCore/ReadModels/MarketModel.h"
#include "QuorvelCore/ReadModels/OverviewModel.h"
#include "QuorvelCore/ReadModels/PhraseOrder.h"
#include "QuorvelCore/ReadModels/TodayModel.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"
#include "QuorvelCore/Records/Search/Competition.h"
#include "QuorvelCore/Strings/Competition.h"
#include "QuorvelCore/Strings/Export.h"
#include "QuorvelCore/Strings/Status.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::DataTables {

namespace {

// An absent value gives an empty cell, which keeps it apart from a stored 0, written as "0".
std::string number(const std::optional<int64_t>& value) {
    return value ? std::to_string(*value) : std::string();
}

std::string joined(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& part : parts) {
        // The separator waits until there is text, so empty leading parts leave none: "", "a", "b"
        // gives "a · b".
        if (!out.empty())
            out += " · ";
        out += part;
    }
    return out;
}

std::string storeName(Store store) {
    return std::string(displayName(store));
}

std::string level(const std::optional<Competition>& competition) {
    return competition ? competition->label() : std::string();
}

// Worked out from the same median that reviews() prints, so the two columns of a row rest on one
// figure.
std::string difficulty(const std::optional<Competition>& competition) {
    return competition ? std::to_string(Competition::difficulty(competition->medianReviews)) : std::string();
}

std::string reviews(const std::optional<Competition>& competition) {
    return competition ? std::to_string(competition->medianReviews) : std::string();
}

// The rank goes in brackets after the text, as in "text (12)"; without a rank the text stays as it
// came.
std::string withRank(std::string text, const std::optional<int64_t>& rank) {
    if (rank)
        text += " (" + std::to_string(*rank) + ")";
    return text;
}

}  // namespace

// Tries the kinds of status one after another. A missing status and a status of no kind tested
// here are different cases: the first gives the in-progress text, the second falls through to the
// no-measurement text. A measured rank 12 gives "12", and not ranked with a cap of 200 gives
// ">200".
std::string position(const std::optional<ObservationStatus>& status) {
    if (!status)
        return Strings::Status::inProgress();
    if (const auto* measured = status->get<ObservationStatus::Measured>())
        return std::to_string(measured->rank);
    if (const auto* notRanked = status->get<ObservationStatus::NotRanked>())
        return ">" + std::to_string(notRanked->cap);
    if (const auto* corrected = status->get<ObservationStatus::Corrected>())
        return withRank(Strings::Status::correctedTo(corrected->to), corrected->rank);
    if (const auto* suspect = status->get<ObservationStatus::Suspect>())
        return withRank(Strings::Status::suspect(), suspect->rank);
    return Strings::Status::none();
}

DataTable today(const TodayModel& model) {
    DataTable table;
    table.name = joined({model.app.displayName(), storeName(model.app.store), model.day.string()});
    table.columns.push_back(Strings::Export::keyword());
    // The header and the rows walk the same country list, which keeps each position under its
    // country.
    for (const std::string& country : model.grid.columns)
        table.columns.push_back(Strings::countryName(country));
    for (const GridRow& row : model.grid.rows) {
        std::vector<std::string> cells{row.concept_};
        for (const std::string& country : model.grid.columns) {
            // A country without a cell in this row stays empty, while a cell that is there without
            // a status gets the in-progress text from position().
            const auto cell = row.cells.find(country);
            cells.push_back(cell == row.cells.end() ? std::string() : position(cell->second.status));
        }
        table.rows.push_back(std::move(cells));
    }
    return table;
}

DataTable keywords(const OverviewModel& model) {
    DataTable table;
    table.name = joined({model.app.displayName(), storeName(model.app.store), Strings::Export::keywords(),
                         model.day.string()});
    // These headings and the cells pushed per row below are matched by order alone, so a column
    // added or moved here must change there too.
    table.columns = {
        Strings::Export::keyword(),    Strings::Export::country(),     Strings::Export::rank(),
        Strings::Export::over7Days(),  Strings::Export::best(),        Strings::Export::popularity(),
        Strings::Export::difficulty(), Strings::Export::competition(), Strings::Export::reviews()};
    for (const KeywordRow& row : model.rows) {
        table.rows.push_back({row.keyword, Strings::countryName(row.country), position(row.status),
                              number(row.change), number(row.best), number(row.popularity),
                              difficulty(row.competition), level(row.competition), reviews(row.competition)});
    }
    return table;
}

DataTable market(const MarketModel& model) {
    DataTable table;
    table.name = joined({model.app.displayName(), storeName(model.app.store),
                         Strings::countryName(model.country), model.day.string()});
    table.columns = {Strings::Export::word(),        Strings::Export::meaning(),
                     Strings::Export::rank(),        Strings::Export::over7Days(),
                     Strings::Export::competition(), Strings::Export::difficulty(),
                     Strings::Export::reviews()};
    // Places count from 1 in the headings and from 0 in row.top, and both loops run five times;
    // change the two bounds together.
    for (int64_t place = 1; place <= 5; ++place)
        table.columns.push_back(Strings::Export::place(place));
    for (const MarketRow& row : model.rows) {
        std::vector<std::string> cells{row.phrase,
                                       row.concept_,
                                       position(row.cell.status),
                                       number(row.delta7),
                                       level(row.competition),
                                       difficulty(row.competition),
                                       reviews(row.competition)};
        for (size_t place = 0; place < 5; ++place) {
            // A search with fewer than five apps is padded with empty cells, so the row stays as
            // wide as the header: three apps give three names and two empty cells.
            if (place >= row.top.size()) {
                cells.emplace_back();
                continue;
            }
            const TopApp& app = row.top[place];
            // An app whose name is empty is shown by its store id, so that the place does not look
            // vacant.
            cells.push_back(app.name.empty() ? app.storeID : app.name);
        }
        table.rows.push_back(std::move(cells));
    }
    return table;
}

DataTable keyword(const KeywordDetailModel& model) {
    DataTable table;
    table.name = joined({model.app.displayName(), storeName(model.app.store), model.phrase.text,
                         Strings::countryName(model.phrase.market.country)});
    table.columns = {Strings::Export::day(), Strings::Export::position()};
    for (const SeriesPoint& point : model.series) {
        // Must come before position(), which would write the in-progress text for a day without a
        // status.
        if (!point.status)
            continue;
        table.rows.push_back({point.day.string(), position(point.status)});
    }
    return table;
}

namespace {

// An app's id and its two cell texts, made once before the rows are read, since they repeat on
// each of its rows.
struct HistoryApp {
    int64_t id = 0;
    std::string name;
    std::string store;
};

struct HistoryPhrase {
    std::string country;  // the code, which orders the rows
    std::string text;
    std::string countryName;
    std::string meaning;
    uint32_t place = 0;  // by country code, then text; equal keys share one
};

// One app's finals by day, and by phrase id within a day: the order the finals index holds them in,
// so nothing is sorted but one day's readings.
constexpr std::string_view appHistorySQL =
    "SELECT day, phrase_id, status_kind, rank, rank_min, rank_max, detail FROM observation\n"
    "WHERE app_id = ? AND sample = -1 AND day >= ? AND day <= ? ORDER BY day, phrase_id";

std::vector<HistoryApp> historyApps(const QuorvelDatabase& db) {
    std::vector<HistoryApp> apps;
    for (const TrackedApp& app : db.apps()) {
        if (app.id)
            apps.push_back(HistoryApp{*app.id, app.displayName(), storeName(app.store)});
    }
    // The cursors are opened and visited in this order, so it is what puts a day's rows in app id
    // order.
    std::sort(apps.begin(), apps.end(), [](const HistoryApp& a, const HistoryApp& b) { return a.id < b.id; });
    return apps;
}

// Builds the cells that depend on the phrase alone, keyed by phrase id, so that a reading costs
// one lookup. Phrases without an id are skipped, as no reading can refer to them.
std::unordered_map<int64_t, HistoryPhrase> historyPhrases(const QuorvelDatabase& db) {
    std::unordered_map<int64_t, std::string> concepts;
    for (Concept& concept_ : db.concepts()) {
        if (concept_.id)
            concepts.emplace(*concept_.id, std::move(concept_.label));
    }
    std::unordered_map<std::string, std::string> countryNames;
    std::unordered_map<int64_t, HistoryPhrase> phrases;
    for (Phrase& phrase : db.phrases()) {
        if (!phrase.id)
            continue;
        HistoryPhrase cells;
        cells.country = phrase.market.country;
        // Many phrases share a country, so its name is looked up once per code and then copied
        // from the map.
        auto name = countryNames.find(cells.country);
        if (name == countryNames.end())
            name = countryNames.emplace(cells.country, Strings::countryName(cells.country)).first;
        cells.countryName = name->second;
        cells.text = std::move(phrase.text);
        // A phrase whose concept is not found is kept, with an empty meaning.
        if (const auto concept_ = concepts.find(phrase.conceptID); concept_ != concepts.end())
            cells.meaning = concept_->second;
        phrases.emplace(*phrase.id, std::move(cells));
    }
    // Runs once the map is complete, because a place is relative to all the phrases. Sorting
    // readings can then compare two integers in place of country and text.
    placeByCountryThenText(phrases, &HistoryPhrase::place);
    return phrases;
}

// A row's phrase id and status columns (kind, rank, rank_min, rank_max, detail), as they are stored.
using StatusCells = std::array<SQLiteRow::Cell, 6>;

// The spread cells of a history, made once per pair of ranks: they repeat from row to row.
class SpreadCells {
  public:
    // Answers the text for a pair of ranks, from the map when it was made before. The view may
    // point into spare_, which a later call overwrites, so the caller must copy it before asking
    // again.
    std::string_view of(int64_t low, int64_t high) {
        // Both ranks must fit in 32 bits to share one 64-bit key without clashes; a pair out of
        // that range is made afresh each time.
        const bool keyed = low >= 0 && high >= 0 && low <= UINT32_MAX && high <= UINT32_MAX;
        // The low rank fills the upper half: 3 and 8 give 3 * 4294967296 + 8 = 12884901896, while
        // 8 and 3 give another key.
        const uint64_t key = keyed ? (uint64_t(low) << 32) | uint64_t(high) : 0;
        if (keyed) {
            if (const auto known = made_.find(key); known != made_.end())
                return known->second;
        }
        std::string cell = Strings::Export::spreadValue(low, high);
        // Once 65,536 pairs are held the map stops growing, which bounds its memory; known pairs
        // are still answered from it, and new ones go through spare_.
        if (!keyed || made_.size() >= limit) {
            spare_ = std::move(cell);
            return spare_;
        }
        // Elements of an unordered_map do not move when it grows, so views of earlier texts hold.
        return made_.emplace(key, std::move(cell)).first->second;
    }

  private:
    static constexpr size_t limit = 1 << 16;
    std::unordered_map<uint64_t, std::string> made_;
    std::string spare_;
};

}  // namespace

std::string historyName(Day from, Day to) {
    return "Keldra · " + Strings::Export::history(from.string(), to.string());
}

// Eight headings, in the order eachHistoryRow() fills its eight cells; the two lists must change
// together.
std::vector<std::string> historyColumns() {
    return {Strings::Export::day(),
            "App",
            "Store",
            Strings::Export::country(),
            Strings::Export::word(),
            Strings::Export::meaning(),
            Strings::Export::position(),
            Strings::Export::spread()};
}

// Merges the apps' cursors: each round finds the earliest day a cursor stands on, then takes that
// day's readings app by app, sorts each app's group by phrase place and hands it over. Cursors and
// pending readings point into `apps` and `phrases`, which therefore stay unchanged until the read
// is over.
int64_t eachHistoryRow(const QuorvelDatabase& db, Day from, Day to, const HistoryRow& row) {
    const std::vector<HistoryApp> apps = historyApps(db);
    const std::unordered_map<int64_t, HistoryPhrase> phrases = historyPhrases(db);
    return db.read([&](SQLiteConnection& connection) {
        // A cursor per app, each on its next final; a day is written app by app, in id order.
        struct Cursor {
            const HistoryApp* app;
            SQLiteStatement statement;
            bool onRow;
        };
        std::vector<Cursor> cursors;
        cursors.reserve(apps.size());
        for (const HistoryApp& app : apps) {
            SQLiteStatement statement = connection.query(appHistorySQL, app.id, from.string(), to.string());
            // The first step puts the cursor on its first final; an app with none in the range
            // starts out finished.
            const bool onRow = statement.step();
            cursors.push_back(Cursor{&app, std::move(statement), onRow});
        }

        // One day's readings of one app: their phrase, and where their position and spread cells lie
        // in `own`. The buffers are kept from group to group.
        struct Pending {
            uint32_t place;
            uint32_t arrival;
            const HistoryPhrase* phrase;
            size_t offset;
            size_t positionSize;
            size_t spreadSize;
        };
        std::vector<Pending> group;
        std::string own;
        SpreadCells spreads;
        int64_t count = 0;
        std::array<std::string_view, 8> cells;
        StatusCells values;
        std::string day;
        std::string dayCell;
        while (true) {
            std::optional<std::string_view> earliest;
            for (const Cursor& cursor : cursors) {
                if (!cursor.onRow)
                    continue;
                // Days are compared as text, which gives calendar order for the year-month-day
                // form with leading zeros.
                const std::string_view its = cursor.statement.row().textView(0);
                if (!earliest || its < *earliest)
                    earliest = its;
            }
            // With no cursor left on a row, all the readings have been handed over.
            if (!earliest)
                break;
            // A copy is needed: the view belongs to a statement's current row, and the steps below
            // move that statement on while the day is still compared.
            day.assign(*earliest);
            const std::optional<Day> parsed = Day::parse(day);
            // A stored day that does not parse ends the whole export with an error; rows of
            // earlier days have by then been handed over.
            if (!parsed)
                throw StorageError::corrupt("observation day");
            dayCell = parsed->string();
            for (Cursor& cursor : cursors) {
                const SQLiteRow current = cursor.statement.row();
                // onRow is tested first because a finished statement has no row to read. A cursor
                // that stands on a later day takes no turn here and waits for that day's round.
                while (cursor.onRow && current.textView(0) == day) {
                    current.cells(1, values);
                    const auto phrase =
                        phrases.find(values[0].kind == SQLITE_INTEGER ? values[0].integer : current.int64(1));
                    // A reading of a phrase that is gone is left out.
                    if (phrase != phrases.end()) {
                        // The cells were read from column 1 on, so values[1] to values[5] are the
                        // status columns, which start at column 2 of the query.
                        const ObservationStatus status =
                            RecordRows::observationStatus(current, std::span(values).subspan<1, 5>(), 2);
                        // Offsets are kept, not views, because `own` may move its text as it
                        // grows. With a position of 2 bytes at offset 40 and a spread of 5, the
                        // spread starts at 42 and the next reading at 47.
                        const size_t offset = own.size();
                        own += position(status);
                        const size_t positionSize = own.size() - offset;
                        if (const auto* measured = status.get<ObservationStatus::Measured>()) {
                            // The spread cell stays empty, with size 0, unless both ends are known
                            // and differ.
                            if (measured->min && measured->max && *measured->min != *measured->max)
                                own += spreads.of(*measured->min, *measured->max);
                        }
                        group.push_back(Pending{phrase->second.place, static_cast<uint32_t>(group.size()),
                                                &phrase->second, offset, positionSize,
                                                own.size() - offset - positionSize});
                    }
                    cursor.onRow = cursor.statement.step();
                }
                // An app without a reading to write on this day adds no rows.
                if (group.empty())
                    continue;
                // std::sort does not keep equal elements in order, so arrival settles ties:
                // phrases that share a place stay in phrase id order, as the query gave them.
                std::sort(group.begin(), group.end(), [](const Pending& a, const Pending& b) {
                    return a.place != b.place ? a.place < b.place : a.arrival < b.arrival;
                });
                // Taken only now that the group is complete and `own` no longer grows, so the
                // views cut from it hold until it is cleared.
                const std::string_view cellsOfOwn(own);
                // The count carries on across groups, so the check falls before the first row and
                // then once per 65,536 rows, not once per group.
                for (const Pending& pending : group) {
                    // A whole history runs for seconds: a cancelled task stops between rows.
                    if ((count & 0xFFFF) == 0)
                        Task::checkCancellation();
                    cells = {dayCell,
                             cursor.app->name,
                             cursor.app->store,
                             pending.phrase->countryName,
                             pending.phrase->text,
                             pending.phrase->meaning,
                             cellsOfOwn.substr(pending.offset, pending.positionSize),
                             cellsOfOwn.substr(pending.offset + pending.positionSize, pending.spreadSize)};
                    row(cells);
                    ++count;
                }
                // The offsets refer to `own`, so both are emptied together before the next app's
                // readings.
                group.clear();
                own.clear();
            }
        }
        // Counts the rows handed over; readings left out for want of a phrase are not in it.
        return count;
    });
}

DataTable history(const QuorvelDatabase& db, Day from, Day to) {
    DataTable table;
    table.name = historyName(from, to);
    table.columns = historyColumns();
    eachHistoryRow(db, from, to, [&](std::span<const std::string_view> cells) {
        // The views last only for the call, so each cell is copied into a string of the table.
        table.rows.emplace_back(cells.begin(), cells.end());
    });
    return table;
}

DataTable ideas(const std::string& seed, Store store, const std::string& country,
                const std::vector<WordIdea>& ideas, const std::map<std::string, Ideas::Checked>& checks) {
    DataTable table;
    table.name = Strings::Export::ideas(joined({storeName(store), Strings::countryName(country), seed}));
    table.columns = {Strings::Export::idea(),       Strings::Export::alreadyTracked(),
                     Strings::Export::rank(),       Strings::Export::competition(),
                     Strings::Export::difficulty(), Strings::Export::reviews()};
    for (const WordIdea& idea : ideas) {
        std::vector<std::string> cells{idea.text,
                                       idea.tracked ? Strings::Export::yes() : Strings::Export::no()};
        // The checks are keyed by Ideas::key, not by the raw text, so the lookup must go through
        // it too.
        const auto check = checks.find(Ideas::key(idea.text));
        if (check != checks.end() && check->second.checked) {
            const auto& result = *check->second.checked;
            cells.insert(cells.end(), {position(result.status), level(result.competition),
                                       difficulty(result.competition), reviews(result.competition)});
        } else {
            // An idea with no finished check gets four empty cells, one for each column after the
            // first two, which keeps it apart from a check that found no rank.
            cells.insert(cells.end(), 4, std::string());
        }
        table.rows.push_back(std::move(cells));
    }
    return table;
}

}  // namespace quorvel::DataTables
