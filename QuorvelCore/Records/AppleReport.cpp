#include "QuorvelCore/Records/AppleReport.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <climits>
#include <cstdint>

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

std::vector<std::string_view> nonEmptyLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t begin = 0;
    size_t at = 0;
    while (at < text.size()) {
        const size_t length = lineBreak(text, at);
        if (length == 0) {
            ++at;
            continue;
        }
        if (at > begin)
            lines.push_back(text.substr(begin, at - begin));
        at += length;
        begin = at;
    }
    if (at > begin)
        lines.push_back(text.substr(begin, at - begin));
    return lines;
}

std::vector<std::string_view> cells(std::string_view line) {
    std::vector<std::string_view> pieces;
    size_t begin = 0;
    for (;;) {
        const size_t tab = line.find('\t', begin);
        if (tab == std::string_view::npos) {
            pieces.push_back(line.substr(begin));
            return pieces;
        }
        pieces.push_back(line.substr(begin, tab - begin));
        begin = tab + 1;
    }
}

}  // namespace

std::vector<Row> rows(std::string_view bytes) {
    const std::string text = inflateAll(bytes);
    // maxTextBytes keeps the text within what the UTF-8 check and the int32 walks can take.
    if (!isValidUTF8(text))
        throw AppleReportFileError::notAReport();
    const std::vector<std::string_view> lines = nonEmptyLines(text);
    if (lines.empty())
        throw AppleReportFileError::notAReport();

    std::vector<std::string> names;
    for (std::string_view cell : cells(lines.front()))
        names.push_back(lowercased(trimmedHorizontally(cell)));

    std::vector<Row> result;
    result.reserve(lines.size() - 1);
    for (size_t index = 1; index < lines.size(); ++index) {
        const std::vector<std::string_view> pieces = cells(lines[index]);
        Row row;
        for (size_t position = 0; position < names.size(); ++position) {
            // A later column of the same name overwrites the earlier one.
            row[names[position]] =
                position < pieces.size() ? std::string(trimmedHorizontally(pieces[position])) : "";
        }
        result.push_back(std::move(row));
    }
    return result;
}

std::set<Day> days(const std::vector<Row>& rows) {
    std::set<Day> result;
    for (const Row& row : rows) {
        const auto date = row.find("date");
        if (date == row.end())
            continue;
        if (std::optional<Day> day = Day::parse(date->second))
            result.insert(*day);
    }
    return result;
}

}  // namespace AppleReportFile

}  // namespace quorvel
