/*
 * Turns a keyword-tracking export into checked rows and then picks the one row per search worth
 * importing. `read` decodes the bytes, maps the header to columns, surveys the records once for
 * limits and app ids, then walks them again to build rows, noting in the same `Export` what it
 * skipped or left out. `importable` takes those rows, drops the ones `released` or the market
 * lookup refuses, and keeps the newest of each search. The small parsers for dates, popularity and
 * stores answer nullopt rather than throw, so a bad optional value costs the value and not the
 * row. Row texts are views into an arena the `Export` shares.
 */
#include "QuorvelCore/Search/AstroImport.h"

#include <algorithm>
#include <charconv>
#include <map>

#include <fmt/format.h>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/TextPile.h"
#include "QuorvelCore/Base/ValidUTF8.h"
#include "QuorvelCore/Base/VisibleText.h"
#include "QuorvelCore/GooglePlay/PlayReportFile.h"
#include "QuorvelCore/Records/Search/KeywordTags.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"

namespace quorvel::AstroImport {

// Composing comes before lowercasing, so an accented letter typed as one code point or as letter
// plus mark gives the same key. Keys are for comparing; rows keep the keyword as it was written.
std::string keyText(std::string_view text) {
    return lowercased(composed(text));
}

namespace {

// The line breaks a cell may hold: LF, VT, FF, CR, NEL, LS and PS. Answers the byte length of the
// break at `at`, 0 when there is none.
size_t breakAt(std::string_view text, size_t at) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c == '\n' || c == '\v' || c == '\f' || c == '\r')
        return 1;
    // The two- and three-byte breaks are matched only when all their bytes are inside the text, so
    // a sequence cut off at the end counts as ordinary text.
    if (c == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0x85)
        return 2;
    if (c == 0xE2 && at + 2 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0x80) {
        const unsigned char last = static_cast<unsigned char>(text[at + 2]);
        if (last == 0xA8 || last == 0xA9)
            return 3;
    }
    return 0;
}

// Stepping byte by byte is fine in UTF-8: a continuation byte is never 0xC2, 0xE2 or an ASCII
// control, so a break can't be found in the middle of another character.
bool holdsBreak(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (breakAt(text, i) > 0)
            return true;
    return false;
}

// The lines of a cell, cut at every line break (CR LF counts as two breaks, which only adds an empty
// line).
std::vector<std::string_view> cellLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size();) {
        if (const size_t length = breakAt(text, i)) {
            lines.push_back(text.substr(start, i - start));
            i += length;
            start = i;
        } else {
            ++i;
        }
    }
    lines.push_back(text.substr(start));
    return lines;
}

// A plain cut that pays no heed to quotes: "a,,b" gives "a", "" and "b", and text without a comma
// gives itself as the single part.
std::vector<std::string_view> commaCut(std::string_view line) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t comma = line.find(','); comma != std::string_view::npos; comma = line.find(',', start)) {
        parts.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    parts.push_back(line.substr(start));
    return parts;
}

// A column the header lacks and a record too short to reach it both read as empty, so callers need
// no bounds check. The view points into `cells` and must not outlive them.
std::string_view cell(const std::vector<std::string>& cells, std::optional<size_t> column) {
    if (!column || *column >= cells.size())
        return {};
    return cells[*column];
}

// The whole cell must be a number from 5 to 100: "50" passes, while "50%", "4", an empty cell and
// a number too big for the type all give nullopt.
std::optional<int64_t> popularity(std::string_view text) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (value < 5 || value > 100)
        return std::nullopt;
    return value;
}

// CR LF and a lone CR each become one LF, so "a\r\nb\rc" turns into "a\nb\nc". Other break
// characters pass through unchanged.
std::string normalisedLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out.push_back('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Fixed-width digits at `at`; advances past them.
std::optional<int64_t> digits(std::string_view text, size_t& at, size_t count) {
    if (at + count > text.size())
        return std::nullopt;
    int64_t value = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    at += count;
    return value;
}

// Steps past `expected` only when it is there, which lets callers chain it with `digits` and also
// use it to test for an optional character.
bool literal(std::string_view text, size_t& at, char expected) {
    if (at >= text.size() || text[at] != expected)
        return false;
    ++at;
    return true;
}

// "yyyy-MM-dd" at `at`, a real calendar day.
std::optional<Day> dayAt(std::string_view text, size_t& at) {
    if (at + 10 > text.size())
        return std::nullopt;
    // The shape is checked on a copy of the position, and `at` moves only once `Day::parse` also
    // accepts the ten characters. "2024-3-05" fails on shape before the calendar is asked.
    size_t probe = at;
    const auto year = digits(text, probe, 4);
    if (!year || !literal(text, probe, '-') || !digits(text, probe, 2) || !literal(text, probe, '-') ||
        !digits(text, probe, 2))
        return std::nullopt;
    const std::optional<Day> day = Day::parse(text.substr(at, 10));
    if (day)
        at = probe;
    return day;
}

struct Clock {
    int64_t hour = 0, minute = 0, second = 0, millisecond = 0;
};

// On failure `at` may already have moved partway, so a caller has to give up on the text rather
// than try another reading from there. A leap second, ":60", is refused.
std::optional<Clock> clockAt(std::string_view text, size_t& at, bool fraction) {
    Clock clock;
    const auto hour = digits(text, at, 2);
    if (!hour || !literal(text, at, ':'))
        return std::nullopt;
    const auto minute = digits(text, at, 2);
    if (!minute || !literal(text, at, ':'))
        return std::nullopt;
    const auto second = digits(text, at, 2);
    if (!second || *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    clock.hour = *hour;
    clock.minute = *minute;
    clock.second = *second;
    if (fraction) {
        if (!literal(text, at, '.'))
            return std::nullopt;
        const auto millis = digits(text, at, 3);
        if (!millis)
            return std::nullopt;
        clock.millisecond = *millis;
    }
    return clock;
}

// A zone offset in minutes: "+hhmm" (colon false) or "Z" and "+hh:mm" (colon true).
std::optional<int64_t> offsetAt(std::string_view text, size_t& at, bool colon) {
    if (colon && literal(text, at, 'Z'))
        return 0;
    if (at >= text.size() || (text[at] != '+' && text[at] != '-'))
        return std::nullopt;
    const int64_t sign = text[at] == '-' ? -1 : 1;
    ++at;
    const auto hours = digits(text, at, 2);
    if (!hours || (colon && !literal(text, at, ':')))
        return std::nullopt;
    const auto minutes = digits(text, at, 2);
    if (!minutes || *hours > 23 || *minutes > 59)
        return std::nullopt;
    return sign * (*hours * 60 + *minutes);
}

// The clock is local to the offset, so the offset is taken away to reach UTC: 10:00 at +0200 is 0
// - 120 minutes on top of ten hours, which is 08:00. A result before midnight falls on the
// previous day by plain arithmetic.
Instant instantOf(Day day, const Clock& clock, int64_t offsetMinutes) {
    const Instant midnight = day.startDate(utc());
    return midnight + std::chrono::hours(clock.hour) + std::chrono::minutes(clock.minute - offsetMinutes) +
           std::chrono::seconds(clock.second) + std::chrono::milliseconds(clock.millisecond);
}

// One date form: a day, then optionally a separator, a time (with or without milliseconds) and an
// offset; the whole text must be used.
std::optional<Instant> dateForm(std::string_view text, std::optional<char> separator, bool fraction,
                                bool colonOffset) {
    size_t at = 0;
    const std::optional<Day> day = dayAt(text, at);
    if (!day)
        return std::nullopt;
    // With no separator the text must be the bare day, read as midnight UTC; `fraction` and
    // `colonOffset` then play no part.
    if (!separator)
        return at == text.size() ? std::optional<Instant>(day->startDate(utc())) : std::nullopt;
    if (!literal(text, at, *separator))
        return std::nullopt;
    const std::optional<Clock> clock = clockAt(text, at, fraction);
    if (!clock)
        return std::nullopt;
    // The form with a colonless offset has a space before it, as in "2024-03-05 10:00:00 +0200";
    // the other puts the offset right after the time.
    if (!colonOffset && !literal(text, at, ' '))
        return std::nullopt;
    const std::optional<int64_t> offset = offsetAt(text, at, colonOffset);
    if (!offset || at != text.size())
        return std::nullopt;
    return instantOf(*day, *clock, *offset);
}

// Positions in the header, used for the same positions in every record. An unset one means the
// header has no such column.
struct Columns {
    std::optional<size_t> appName, appID, keyword, country, platform, popularity, lastUpdate, note, tags;
};

}  // namespace

const Calendar& utc() {
    static const Calendar calendar = Calendar::utc();
    return calendar;
}

// Each form must use up the whole text and no text fits two of them, so the order of the tries
// doesn't change the answer. A time without an offset fits none and gives nullopt.
std::optional<Instant> date(std::string_view text) {
    if (auto parsed = dateForm(text, ' ', false, false))
        return parsed;
    if (auto parsed = dateForm(text, 'T', false, true))
        return parsed;
    if (auto parsed = dateForm(text, 'T', true, true))
        return parsed;
    return dateForm(text, std::nullopt, false, false);
}

// Names a week by the UTC date of its Sunday. Tuesday 2024-03-05 has weekday 3, so it steps back
// two days to "2024-03-03".
std::string week(Instant instant) {
    const Day day = Day::of(instant, utc());
    // 1970-01-01 was a Thursday: weekday 5 when Sunday is 1.
    const int64_t epochDays =
        std::chrono::floor<std::chrono::days>(day.startDate(utc())).time_since_epoch().count();
    // The second `% 7` keeps days before 1970 in range, since C++ remainders take the sign of the
    // dividend. Day 0 gives 4 + 1 = 5; day -1 gives 3 + 1 = 4, a Wednesday.
    const int64_t weekday = ((epochDays + 4) % 7 + 7) % 7 + 1;
    const Day sunday = day.adding(-(weekday - 1), utc());
    const CivilTime civil = utc().civil(sunday.startDate(utc()));
    return fmt::format("{:04d}-{:02d}-{:02d}", civil.year, civil.month, civil.day);
}

// Matches lowercase names only, which `read` sees to before storing a platform. An empty platform,
// as in an export without that column, counts as the iPhone store.
std::optional<Store> store(std::string_view platform) {
    if (platform == "iphone" || platform.empty())
        return Store::appStore;
    if (platform == "ipad")
        return Store::iPad;
    if (platform == "mac" || platform == "macos")
        return Store::mac;
    return std::nullopt;
}

// An app id must be at least six ASCII digits and the platform one that `store` knows.
// `importable` counts on the second part when it dereferences the store.
bool released(const Row& row) {
    if (row.appID.size() <= 5)
        return false;
    if (!std::all_of(row.appID.begin(), row.appID.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    return store(row.platform).has_value();
}

// Keyed by store and not by the platform's text, so rows saying "iphone" and rows saying nothing
// share a key. An unknown platform leaves the part before the bar empty.
std::string appKey(const Row& row) {
    const std::optional<Store> rowStore = store(row.platform);
    return (rowStore ? std::string(storedValue(*rowStore)) : std::string()) + "|" + std::string(row.appID);
}

// The keyword goes last and folded by `keyText`, so spellings that differ only in case or
// composition meet in one key.
std::string searchKey(std::string_view app, const Market& market, std::string_view keyword) {
    return std::string(app) + "|" + market.country + "|" + market.language + "|" + keyText(keyword);
}

// The answers point into `rows`, so the caller must keep that vector alive and unchanged while
// using them.
std::vector<const Row*> importable(const std::vector<Row>& rows) {
    // Each search's rows side by side, in file order within it, from keys sorted once: a million rows
    // cost their keys, never a copy of themselves.
    TextPile searches;
    std::vector<size_t> rowOf;
    for (size_t at = 0; at < rows.size(); ++at) {
        const Row& row = rows[at];
        if (!released(row))
            continue;
        const Store rowStore = *store(row.platform);
        if (!OnboardingCountries::market(row.country, rowStore))
            continue;
        std::string key(storedValue(rowStore));
        key.append("|")
            .append(row.appID)
            .append("|")
            .append(row.country)
            .append("|")
            .append(keyText(row.keyword));
        searches.add(key);
        // Added in step with `searches`, so key number k belongs to row `rowOf[k]`. Skipped rows
        // have no key, which is why key numbers can't serve as row numbers.
        rowOf.push_back(at);
    }
    // The loop below needs equal keys to come out in the order they were added: the first of a run
    // is taken as the search's first appearance and wins when dates tie.
    const std::vector<size_t> order = searches.sorted();
    // Per search, where it first shows up and the row kept.
    std::vector<std::pair<size_t, size_t>> kept;
    for (size_t start = 0; start < order.size();) {
        size_t end = start + 1;
        while (end < order.size() && searches[order[end]] == searches[order[start]])
            ++end;
        size_t chosen = rowOf[order[start]];
        for (size_t at = start + 1; at < end; ++at) {
            // A missing date is the most distant past; equal dates keep the first row.
            const Row& row = rows[rowOf[order[at]]];
            if (row.lastUpdate && (!rows[chosen].lastUpdate || *row.lastUpdate > *rows[chosen].lastUpdate))
                chosen = rowOf[order[at]];
        }
        kept.emplace_back(rowOf[order[start]], chosen);
        start = end;
    }
    // Back to file order by first appearance, after the sort by key. If rows 0 and 2 are one
    // search with row 2 newer, and row 1 another, the pairs are (0, 2) and (1, 1), so rows 2 and 1
    // are answered in that order.
    std::sort(kept.begin(), kept.end());
    std::vector<const Row*> out;
    out.reserve(kept.size());
    for (const auto& [first, chosen] : kept)
        out.push_back(&rows[chosen]);
    return out;
}

// Decides whether a record's cells can be believed, chiefly when a stray quote may have swallowed
// the lines after it. The length check comes first because the checks after it index the needed
// columns directly.
bool unreadable(const std::vector<std::string>& cells, const std::vector<size_t>& needed, size_t width,
                bool last, size_t idColumn, const std::set<std::string>& ids) {
    const size_t widest = needed.empty() ? 0 : *std::max_element(needed.begin(), needed.end());
    if (cells.size() < widest + 1)
        return true;
    // Only the file's last record must reach the last named column, as one that stops short there
    // may have been cut off. Earlier records may leave out trailing optional cells.
    if (last && cells.size() < width)
        return true;
    for (const size_t column : needed)
        if (holdsBreak(cells[column]))
            return true;
    for (size_t column = 0; column < cells.size(); ++column) {
        if (std::find(needed.begin(), needed.end(), column) != needed.end() || !holdsBreak(cells[column]))
            continue;
        const std::vector<std::string_view> lines = cellLines(cells[column]);
        for (size_t i = 1; i < lines.size(); ++i) {
            const std::vector<std::string_view> parts = commaCut(lines[i]);
            if (idColumn < parts.size() && ids.contains(std::string(trimmed(parts[idColumn], " \t"))))
                return true;
        }
    }
    return false;
}

namespace {

// Reads the export's data records one at a time, each cut to the header's cells and trimmed; blank
// records are passed over, so a file of empty lines holds none.
class DataRecords {
  public:
    // The reader is copied, so each `DataRecords` starts from the same place after the header and
    // two of them can walk the file independently.
    DataRecords(const PlayReportFile::RecordReader& afterHeader, size_t keep)
        : reader_(afterHeader), keep_(keep) {}

    bool next(PlayReportFile::Record& record) {
        while (reader_.next(record, keep_)) {
            // Checked for each record, blank ones too, so a long file can be cancelled in either
            // pass.
            Task::checkCancellation();
            bool blank = true;
            for (std::string& value : record.cells) {
                value = trimmingWhitespace(value);
                blank = blank && value.empty();
            }
            if (!blank)
                return true;
        }
        return false;
    }

  private:
    PlayReportFile::RecordReader reader_;
    size_t keep_;
};

}  // namespace

Export read(std::string_view bytes, const ReportLimits& limits) {
    // An export in UTF-8 without a mark, the usual kind, is read where it is rather than copied.
    std::optional<std::string> decoded;
    std::string_view text = bytes;
    if (bytes.starts_with("\xEF\xBB\xBF") || !isValidUTF8(bytes)) {
        decoded = PlayReportFile::decode(bytes);
        if (!decoded)
            throw Failure::notAnAstroExport();
        text = *decoded;
    }
    PlayReportFile::RecordReader reader(text);
    PlayReportFile::Record first;
    // One cell past the limit is enough to know the header is too wide.
    if (!reader.next(first, limits.columns + 1))
        throw Failure::notAnAstroExport();
    if (first.cells.size() > limits.columns)
        throw Failure::tooLarge();

    Columns columns;
    size_t width = 0;
    const std::vector<std::string>& header = first.cells;
    for (size_t i = 0; i < header.size(); ++i) {
        const std::string name = lowercased(trimmingWhitespace(header[i]));
        // `width` ends at the last named column, so trailing commas in the header don't count:
        // four names followed by two empty cells give a width of 4 and a header size of 6.
        if (!name.empty())
            width = i + 1;
        std::optional<size_t>* slot = nullptr;
        if (name == "app name")
            slot = &columns.appName;
        else if (name == "app id")
            slot = &columns.appID;
        else if (name == "keyword")
            slot = &columns.keyword;
        else if (name == "store domain")
            slot = &columns.country;
        else if (name == "platform")
            slot = &columns.platform;
        else if (name == "popularity")
            slot = &columns.popularity;
        else if (name == "last update")
            slot = &columns.lastUpdate;
        else if (name == "note")
            slot = &columns.note;
        else if (name == "tags")
            slot = &columns.tags;
        // When a name appears twice the first column keeps it, and unknown names are passed over.
        if (slot && !*slot)
            *slot = i;
    }
    if (!columns.appName || !columns.appID || !columns.keyword || !columns.country)
        throw Failure::notAnAstroExport();
    // The columns a row can't do without, which `unreadable` holds to stricter rules. Platform
    // joins them when the header has it, since a shifted cell there would name the wrong store.
    std::vector<size_t> needed = {*columns.appName, *columns.appID, *columns.keyword, *columns.country};
    if (columns.platform)
        needed.push_back(*columns.platform);

    // The records are read twice rather than kept: first for the file's caps and the app ids that tell
    // swallowed lines, then into rows. Cells past the header's are never kept.
    const size_t cellsPerRecord = std::max<size_t>(header.size(), 1);
    std::set<std::string> ids;
    size_t count = 0;
    PlayReportFile::Record record;
    for (DataRecords survey(reader, header.size()); survey.next(record);) {
        ++count;
        // Every record is charged the header's full width, however few cells it has. The caps are
        // met here, before any row is built or space reserved for them.
        if (count > limits.rows || count * cellsPerRecord > limits.cells)
            throw Failure::tooLarge();
        // Ids are gathered from all records ahead of the second pass, so a swallowed line can be
        // recognised by an id that shows up only further down.
        if (const std::string_view id = cell(record.cells, columns.appID); !id.empty())
            ids.emplace(id);
    }

    Export file;
    file.rows.reserve(count);
    const auto texts = std::make_shared<TextArena>();
    // A cell the same as the row above's (an export lists an app's searches together, and a
    // keyword's note and tags on each of its rows) is kept once. The rows never move: they were
    // reserved for every record.
    const Row none;
    std::vector<std::string_view> tagViews;
    // Answers the earlier view when the text repeats, else a copy in the arena. Cells belong to a
    // record that is soon overwritten, so a row must never view them directly.
    const auto kept = [&texts](std::string_view text, std::string_view same) {
        return text == same ? same : texts->keep(text);
    };
    DataRecords records(reader, header.size());
    PlayReportFile::Record next;
    // Reads one record ahead, because `unreadable` must know whether the current record is the
    // last, and that shows only when the next read finds nothing.
    bool more = records.next(next);
    while (more) {
        record = std::move(next);
        more = records.next(next);
        const std::vector<std::string>& cells = record.cells;
        // The first reason that fits is the one reported. Readability is asked first, as an empty
        // cell means little in a record whose cells may have shifted.
        std::optional<Skip::Reason> reason;
        if (unreadable(cells, needed, width, !more, *columns.appID, ids))
            reason = Skip::Reason::unreadable;
        else if (cell(cells, columns.appID).empty())
            reason = Skip::Reason::noApp;
        else if (cell(cells, columns.keyword).empty())
            reason = Skip::Reason::noKeyword;
        else if (cell(cells, columns.country).empty())
            reason = Skip::Reason::noCountry;
        if (reason) {
            for (int64_t line = 0; line < record.lines; ++line)
                file.skipped.push_back(Skip{record.line + line, *reason});
            continue;
        }
        // The last row kept, not the last record read, so skipped records in between don't break
        // the sharing.
        const Row& above = file.rows.empty() ? none : file.rows.back();
        // Held to the rules the typed texts are held to. A cell the same as the row above's was
        // checked with it.
        const std::string platform = lowercased(cell(cells, columns.platform));
        const std::string country = lowercased(cell(cells, columns.country));
        const auto drawn = [](std::string_view text, std::string_view same) {
            return text.empty() || text == same || VisibleText::isLine(text);
        };
        if (!drawn(cell(cells, columns.appName), above.appName) ||
            !drawn(cell(cells, columns.appID), above.appID) || !drawn(platform, above.platform) ||
            !drawn(cell(cells, columns.keyword), above.keyword) || !drawn(country, above.country)) {
            // A refused text in any of these identifying cells drops the whole row; a refused note
            // or tag further down costs only itself.
            file.leftOut.push_back(LeftOut{record.line, LeftOut::Part::line});
            continue;
        }
        Row row;
        row.appName = kept(cell(cells, columns.appName), above.appName);
        row.appID = kept(cell(cells, columns.appID), above.appID);
        row.platform = kept(platform, above.platform);
        row.keyword = kept(cell(cells, columns.keyword), above.keyword);
        row.country = kept(country, above.country);
        // An unreadable popularity or date is left unset without a report. In `importable` a row
        // without a date loses to any dated row of the same search.
        row.popularity = popularity(cell(cells, columns.popularity));
        row.lastUpdate = date(cell(cells, columns.lastUpdate));
        // Line ends are made uniform before the comparison, because the note above was stored that
        // way.
        const std::string note = trimmingWhitespace(normalisedLineEnds(cell(cells, columns.note)));
        if (note == above.note || VisibleText::isBlank(note) || VisibleText::isLines(note))
            row.note = kept(note, above.note);
        else
            file.leftOut.push_back(LeftOut{record.line, LeftOut::Part::note});
        int64_t refused = 0;
        int64_t past = 0;
        // `refused` and `past` are reported apart, so one row can add two tag entries besides one
        // for its note.
        const std::vector<std::string> tags = KeywordTags::split(cell(cells, columns.tags), &refused, &past);
        if (refused > 0)
            file.leftOut.push_back(LeftOut{record.line, LeftOut::Part::tags, refused});
        if (past > 0)
            file.leftOut.push_back(LeftOut{record.line, LeftOut::Part::tagsPastCap, past});
        if (std::ranges::equal(tags, above.tags)) {
            row.tags = above.tags;
        } else {
            // One scratch list serves all rows. The tags' texts go into the arena first, as `tags`
            // ends with this pass of the loop, and the row then takes the list the arena answers.
            tagViews.clear();
            for (const std::string& tag : tags)
                tagViews.push_back(texts->keep(tag));
            row.tags = texts->keep(tagViews);
        }
        file.rows.push_back(std::move(row));
    }
    // Gives back the room reserved for records that became no row. It may move the rows, so it has
    // to wait until no reference to the row above is in use; the texts are in the arena and stay
    // put.
    file.rows.shrink_to_fit();
    // The rows' views are good only while the arena lives, so a row copied out of the export needs
    // `texts` held alongside it.
    file.texts = texts;
    return file;
}

}  // namespace quorvel::AstroImport
