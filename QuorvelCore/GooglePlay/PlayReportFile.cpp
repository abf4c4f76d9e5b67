#include "QuorvelCore/GooglePlay/PlayReportFile.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/ValidUTF8.h"

namespace quorvel::PlayReportFile {

namespace {

constexpr char32_t replacement = 0xFFFD;

uint8_t byteAt(std::string_view bytes, size_t i) {
    return static_cast<uint8_t>(bytes[i]);
}

// ---- UTF-16 ----

std::optional<std::string> fromUTF16(std::string_view bytes, bool bigEndian) {
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    auto unit = [&](size_t i) -> char16_t {
        uint8_t a = byteAt(bytes, i), b = byteAt(bytes, i + 1);
        return static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); i += 2) {
        char16_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 2 >= bytes.size())
                return std::nullopt;
            char16_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF)
                return std::nullopt;
            appendUTF8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
            i += 2;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return std::nullopt;
        } else {
            appendUTF8(out, u);
        }
    }
    return out;
}

// ---- UTF-8 repair ----

// UTF-8 with each maximal ill-formed subpart replaced by one U+FFFD, with the counts that decide
// whether the repair is believable.
struct Repair {
    std::string text;
    size_t replacements = 0;  // U+FFFD, repaired or already there
    size_t others = 0;        // other characters above U+007F
};

Repair repairedUTF8(std::string_view bytes) {
    Repair repair;
    repair.text = quorvel::repairedUTF8(bytes);
    for (size_t i = 0; i < repair.text.size();) {
        const UTF8Sequence s = utf8SequenceAt(repair.text, i);
        if (s.value == replacement)
            ++repair.replacements;
        else if (s.value > 0x7F)
            ++repair.others;
        i += s.length;
    }
    return repair;
}

// ---- Single-byte encodings ----

// Bytes 0x80-0x9F of Windows-1252; 0 marks the five bytes its published table leaves undefined.
constexpr std::array<char16_t, 32> windows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Bytes 0x80-0xFF of Mac OS Roman (the current table: 0xDB is the euro sign).
constexpr std::array<char16_t, 128> macRomanHigh = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// The character of a byte in a single-byte encoding; 0 when the encoding has none for it.
using ByteTable = char32_t (*)(uint8_t);

char32_t windows1252(uint8_t b) {
    return b >= 0x80 && b <= 0x9F ? windows1252High[b - 0x80] : b;
}
char32_t macRoman(uint8_t b) {
    return b < 0x80 ? b : macRomanHigh[b - 0x80];
}
char32_t latin1(uint8_t b) {
    return b;
}

struct Candidate {
    std::string text;
    size_t score = 0;  // lower-case letters at or above U+0080
};

std::optional<Candidate> decodedWith(std::string_view bytes, ByteTable table) {
    Candidate candidate;
    candidate.text.reserve(bytes.size() + bytes.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        uint8_t b = byteAt(bytes, i);
        char32_t c = table(b);
        if (c == 0 && b != 0)
            return std::nullopt;
        appendUTF8(candidate.text, c);
        if (c >= 0x80 && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_LOWERCASE))
            ++candidate.score;
    }
    return candidate;
}

std::optional<std::string> legacyDecoded(std::string_view bytes) {
    std::optional<Candidate> best;
    for (ByteTable table : {&windows1252, &macRoman, &latin1}) {
        std::optional<Candidate> candidate = decodedWith(bytes, table);
        if (candidate && (!best || candidate->score > best->score))
            best = std::move(candidate);
    }
    if (!best)
        return std::nullopt;
    return std::move(best->text);
}

// ---- CSV ----

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The width of the line break at `i` (2 for CR LF), or 0 when there is none.
size_t lineBreakAt(std::string_view text, size_t i) {
    if (text[i] == '\n')
        return 1;
    if (text[i] == '\r')
        return i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
    return 0;
}

struct QuotedCell {
    std::string content;
    int64_t lineBreaks = 0;
    size_t resumeAt = 0;  // the comma or line break that ends it, or the end of the text
};

// The quoted cell whose opening quote stands at `open`, or nothing when the quote opens none.
std::optional<QuotedCell> quotedCell(std::string_view text, size_t open) {
    QuotedCell cell;
    size_t i = open + 1;
    while (i < text.size()) {
        if (size_t width = lineBreakAt(text, i)) {
            cell.content.append(text.substr(i, width));
            ++cell.lineBreaks;
            i += width;
            continue;
        }
        if (text[i] != '"') {
            cell.content += text[i];
            ++i;
            continue;
        }
        if (i + 1 == text.size()) {
            cell.resumeAt = text.size();
            return cell;
        }
        if (text[i + 1] == '"') {
            if (i + 2 == text.size())
                return std::nullopt;
            cell.content += '"';
            i += 2;
            continue;
        }
        size_t after = i + 1;
        while (after < text.size() && (text[after] == ' ' || text[after] == '\t'))
            ++after;
        if (after == text.size() || text[after] == ',' || lineBreakAt(text, after) > 0) {
            cell.resumeAt = after;
            return cell;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// ---- Rows ----

// ---- Listing ----

// A row without a term sorts as if its term were U+10FFFF, after every row with one.
constexpr std::string_view noTermKey = "\xF4\x8F\xBF\xBF";

struct ListingKey {
    Day day;
    std::string trafficSource;
    std::optional<std::string> searchTerm;

    bool operator<(const ListingKey& other) const {
        std::string_view term = searchTerm ? std::string_view(*searchTerm) : noTermKey;
        std::string_view otherTerm = other.searchTerm ? std::string_view(*other.searchTerm) : noTermKey;
        // The last member only tells a real term U+10FFFF from no term.
        return std::forward_as_tuple(day, trafficSource, term, !searchTerm.has_value()) <
               std::forward_as_tuple(other.day, other.trafficSource, otherTerm,
                                     !other.searchTerm.has_value());
    }
};

// Each count is below 10^12, but a huge file could still carry a sum past the 64-bit range.
void addSaturating(int64_t& total, int64_t value) {
    if (__builtin_add_overflow(total, value, &total))
        total = value > 0 ? INT64_MAX : INT64_MIN;
}

std::optional<std::string_view> cell(const Row& row, std::string_view column) {
    if (const std::string* found = row.find(column))
        return *found;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> decode(std::string_view bytes) {
    if (startsWith(bytes, "\xFF\xFE"))
        return fromUTF16(bytes.substr(2), false);
    if (startsWith(bytes, "\xFE\xFF"))
        return fromUTF16(bytes.substr(2), true);
    if (startsWith(bytes, "\xEF\xBB\xBF")) {
        std::string_view rest = bytes.substr(3);
        if (!isValidUTF8(rest))
            return std::nullopt;
        return std::string(rest);
    }
    if (isValidUTF8(bytes))
        return std::string(bytes);
    Repair repair = repairedUTF8(bytes);
    if (repair.replacements < repair.others)
        return std::move(repair.text);
    return legacyDecoded(bytes);
}

bool RecordReader::next(Record& record, size_t keep) {
    if (at_ >= text_.size())
        return false;
    record.cells.clear();
    record.line = line_;
    std::string current;
    bool currentHolds = false;  // whether the cell under way has any character, kept or not
    size_t ended = 0;           // cells ended, kept or not
    bool atCellStart = true;

    auto endCell = [&] {
        if (record.cells.size() < keep)
            record.cells.push_back(std::move(current));
        current.clear();
        currentHolds = false;
        ++ended;
    };
    auto endRecord = [&] {
        endCell();
        record.lines = line_ - record.line + 1;
        ++line_;
        return true;
    };

    while (at_ < text_.size()) {
        const char c = text_[at_];
        const bool keeping = record.cells.size() < keep;
        if (c == '"' && atCellStart) {
            if (std::optional<QuotedCell> quoted = quotedCell(text_, at_)) {
                currentHolds = !quoted->content.empty();
                if (keeping)
                    current = std::move(quoted->content);
                line_ += quoted->lineBreaks;
                atCellStart = false;
                at_ = quoted->resumeAt;
                continue;
            }
        }
        if (c == ',') {
            endCell();
            atCellStart = true;
            ++at_;
        } else if (const size_t width = lineBreakAt(text_, at_)) {
            at_ += width;
            return endRecord();
        } else {
            // Up to the next comma or line break every character is the cell's own (a quote only
            // opens a cell at its start): taken as one run rather than one character at a time.
            size_t end = at_ + 1;
            while (end < text_.size() && text_[end] != ',' && text_[end] != '\n' && text_[end] != '\r')
                ++end;
            if (keeping)
                current.append(text_.substr(at_, end - at_));
            currentHolds = true;
            atCellStart = false;
            at_ = end;
        }
    }
    if (currentHolds || ended > 0)
        return endRecord();
    return false;
}

std::vector<Record> records(std::string_view text) {
    std::vector<Record> out;
    RecordReader reader(text);
    Record record;
    while (reader.next(record))
        out.push_back(std::move(record));
    return out;
}

std::vector<std::vector<std::string>> csv(std::string_view text) {
    std::vector<std::vector<std::string>> out;
    for (Record& record : records(text))
        out.push_back(std::move(record.cells));
    return out;
}

std::vector<Row> rows(std::string_view bytes, const ReportLimits& limits) {
    std::optional<std::string> text = decode(bytes);
    if (!text)
        throw PlayReportFileError::notAReport();
    RecordReader reader(*text);
    Record record;
    // One cell past the limit is enough to know the header is too wide.
    if (!reader.next(record, limits.columns + 1) || record.cells.size() > limits.columns)
        throw PlayReportFileError::notAReport();

    std::vector<std::string> names;
    for (const std::string& name : record.cells)
        names.push_back(lowercased(trimmedHorizontally(name)));
    const std::shared_ptr<const Row::Header> header = Row::header(names);
    if (!header->index.contains("date") || !header->index.contains("store listing visitors"))
        throw PlayReportFileError::notAReport();
    const size_t columns = header->names.size();

    std::vector<Row> out;
    // The header holds at least the two columns above, so a record cut to its width is blank only
    // when it is one empty cell.
    while (reader.next(record, names.size())) {
        const std::vector<std::string>& cells = record.cells;
        if (cells.size() == 1 && cells.front().empty())
            continue;
        if (out.size() >= limits.rows || (out.size() + 1) * columns > limits.cells)
            throw PlayReportFileError::notAReport();
        std::vector<std::string> row;
        row.reserve(columns);
        for (const size_t position : header->positions)
            row.emplace_back(position < cells.size() ? trimmedHorizontally(cells[position]) : "");
        out.emplace_back(header, std::move(row));
    }
    return out;
}

int64_t number(std::string_view cell) {
    // strtod skips leading white space and takes a plus sign; from_chars does neither.
    size_t start = 0;
    while (start < cell.size() && (cell[start] == ' ' || (cell[start] >= '\t' && cell[start] <= '\r')))
        ++start;
    if (start < cell.size() && cell[start] == '+') {
        ++start;
        if (start < cell.size() && (cell[start] == '+' || cell[start] == '-'))
            return 0;
    }
    std::string_view digits = cell.substr(start);
    if (digits.empty())
        return 0;
    double value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return 0;
    if (!std::isfinite(value) || std::fabs(value) >= 1e12)
        return 0;
    return static_cast<int64_t>(std::llround(value));
}

std::vector<PlayListingRow> listing(const std::vector<Row>& rows) {
    std::map<ListingKey, std::pair<int64_t, int64_t>> totals;
    for (const Row& row : rows) {
        std::optional<std::string_view> date = cell(row, "date");
        if (!date)
            continue;
        std::optional<Day> day = Day::parse(*date);
        if (!day)
            continue;
        std::optional<std::string> term;
        if (std::optional<std::string_view> written = cell(row, "search term");
            written && !written->empty() && lowercased(*written) != "other")
            term = std::string(*written);
        std::string source(cell(row, "traffic source").value_or(""));
        std::optional<std::string_view> visitors = cell(row, "store listing visitors");
        std::optional<std::string_view> acquisitions = cell(row, "store listing acquisitions");
        auto& total = totals[ListingKey{*day, std::move(source), std::move(term)}];
        addSaturating(total.first, visitors ? number(*visitors) : 0);
        addSaturating(total.second, acquisitions ? number(*acquisitions) : 0);
    }
    std::vector<PlayListingRow> out;
    out.reserve(totals.size());
    for (auto& [key, total] : totals)
        out.push_back(PlayListingRow{key.day, key.trafficSource, key.searchTerm, total.first, total.second});
    return out;
}

}  // namespace quorvel::PlayReportFile
