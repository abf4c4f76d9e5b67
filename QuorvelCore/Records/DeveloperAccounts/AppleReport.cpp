#include "QuorvelCore/Records/DeveloperAccounts/AppleReport.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Gzip.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/ValidUTF8.h"

namespace quorvel {

std::string_view storedValue(AppleReport report) {
    switch (report) {
        case AppleReport::engagement:
            return "engagement";
        case AppleReport::downloads:
            return "downloads";
    }
    return "engagement";
}

std::optional<AppleReport> parseAppleReport(std::string_view text) {
    for (AppleReport report : allAppleReports) {
        if (storedValue(report) == text)
            return report;
    }
    return std::nullopt;
}

std::string_view apiName(AppleReport report) {
    switch (report) {
        case AppleReport::engagement:
            return "App Store Discovery and Engagement Standard";
        case AppleReport::downloads:
            return "App Downloads Standard";
    }
    return "App Store Discovery and Engagement Standard";
}

AppleReportFileError::AppleReportFileError() : Error("not an analytics report file") {}

AppleReportFileError AppleReportFileError::notAReport() {
    return AppleReportFileError();
}

namespace AppleReportFile {
namespace {

// Every gzip or zlib stream of the input: the reports are sometimes written as several gzip
// members, and stopping at the first member would silently drop rows.
std::string inflateAll(std::string_view bytes) {
    if (bytes.empty())
        throw AppleReportFileError::notAReport();
    try {
        return Gzip::decompressEveryMember(bytes, maxTextBytes);
    } catch (const ArchiveError&) {
        throw AppleReportFileError::notAReport();
    }
}

// The length of the line break starting at `at`, or 0: LF, VT, FF, CR, NEL, LS, PS. A CR LF pair
// counts as two breaks around an empty line, which is dropped anyway.
size_t lineBreak(std::string_view text, size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x0A && byte <= 0x0D)
        return 1;
    if (byte == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0x85)
        return 2;
    if (byte == 0xE2 && at + 2 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0x80) {
        const auto last = static_cast<unsigned char>(text[at + 2]);
        if (last == 0xA8 || last == 0xA9)
            return 3;
    }
    return 0;
}

// The non-empty lines of a text, one at a time, so that no list of every line is ever built.
class Lines {
  public:
    explicit Lines(std::string_view text) : text_(text) {}

    std::optional<std::string_view> next() {
        while (at_ < text_.size()) {
            const size_t begin = at_;
            size_t length = 0;
            while (at_ < text_.size() && (length = lineBreak(text_, at_)) == 0)
                ++at_;
            const std::string_view line = text_.substr(begin, at_ - begin);
            at_ += length;
            if (!line.empty())
                return line;
        }
        return std::nullopt;
    }

  private:
    std::string_view text_;
    size_t at_ = 0;
};

// The first `count` tab-separated cells of a line into `pieces` (fewer when the line has fewer); the
// rest of the line is not cut.
void cells(std::string_view line, size_t count, std::vector<std::string_view>& pieces) {
    pieces.clear();
    size_t begin = 0;
    while (pieces.size() < count) {
        const size_t tab = line.find('\t', begin);
        if (tab == std::string_view::npos) {
            pieces.push_back(line.substr(begin));
            return;
        }
        pieces.push_back(line.substr(begin, tab - begin));
        begin = tab + 1;
    }
}

}  // namespace

std::vector<Row> rows(std::string_view bytes, const ReportLimits& limits) {
    const std::string text = inflateAll(bytes);
    // maxTextBytes keeps the text within what the UTF-8 check and the int32 walks can take.
    if (!isValidUTF8(text))
        throw AppleReportFileError::notAReport();
    Lines lines(text);
    const std::optional<std::string_view> headerLine = lines.next();
    if (!headerLine)
        throw AppleReportFileError::notAReport();
    // Counted before the cells are cut, so that a header of millions of cells is never split.
    const size_t width = static_cast<size_t>(std::count(headerLine->begin(), headerLine->end(), '\t')) + 1;
    if (width > limits.columns)
        throw AppleReportFileError::notAReport();

    std::vector<std::string_view> pieces;
    cells(*headerLine, width, pieces);
    std::vector<std::string> names;
    names.reserve(pieces.size());
    for (std::string_view cell : pieces)
        names.push_back(lowercased(trimmedHorizontally(cell)));
    const std::shared_ptr<const Row::Header> header = Row::header(names);
    const size_t columns = header->names.size();

    std::vector<Row> result;
    while (const std::optional<std::string_view> line = lines.next()) {
        if (result.size() >= limits.rows || (result.size() + 1) * columns > limits.cells)
            throw AppleReportFileError::notAReport();
        cells(*line, width, pieces);
        std::vector<std::string> row;
        row.reserve(columns);
        for (const size_t position : header->positions)
            row.emplace_back(position < pieces.size() ? trimmedHorizontally(pieces[position]) : "");
        result.emplace_back(header, std::move(row));
    }
    return result;
}

std::set<Day> days(const std::vector<Row>& rows) {
    std::set<Day> result;
    for (const Row& row : rows) {
        const std::string* date = row.find("date");
        if (date == nullptr)
            continue;
        if (std::optional<Day> day = Day::parse(*date))
            result.insert(*day);
    }
    return result;
}

}  // namespace AppleReportFile

}  // namespace quorvel
