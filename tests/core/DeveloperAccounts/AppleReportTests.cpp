// Reading App Store analytics report files: decompression (gzip, zlib, several members), lines, the
// header and cells, and the days a file covers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Gzip.h"
#include "QuorvelCore/Records/DeveloperAccounts/AppleReport.h"
#include "support/Fixtures.h"
#include "support/Values.h"

namespace AppleReportTests {

using namespace quorvel;
using quorvel::testvalues::day;
using Row = AppleReportFile::Row;

std::string fixture(const std::string& name) {
    return fixtures::handMade("asc-analytics", name);
}

std::vector<Row> rowsOfText(const std::string& text) {
    return AppleReportFile::rows(Gzip::compress(text));
}

bool failsAsNotAReport(const std::string& bytes) {
    return testvalues::thrown<AppleReportFileError>([&] { AppleReportFile::rows(bytes); }).has_value();
}

TEST(AppleReport, RawValuesAndReportNames) {
    EXPECT_EQ(allAppleReports, (std::array{AppleReport::engagement, AppleReport::downloads}));
    EXPECT_EQ(storedValue(AppleReport::engagement), "engagement");
    EXPECT_EQ(storedValue(AppleReport::downloads), "downloads");
    EXPECT_EQ(apiName(AppleReport::engagement), "App Store Discovery and Engagement Standard");
    EXPECT_EQ(apiName(AppleReport::downloads), "App Downloads Standard");
    for (AppleReport report : allAppleReports)
        EXPECT_EQ(parseAppleReport(storedValue(report)), report);
    for (const char* other : {"", "Engagement", " downloads", "download"})
        EXPECT_EQ(parseAppleReport(other), std::nullopt) << other;
}

TEST(AppleReportFile, GzipZlibAndTwoMembersGiveTheSameRows) {
    const std::vector<Row> gzip = AppleReportFile::rows(fixture("engagement.tsv.gz"));
    ASSERT_EQ(gzip.size(), 8u);
    EXPECT_EQ(gzip.front(), (Row{{"date", "2024-05-01"},
                                 {"app name", "Panda Notes"},
                                 {"app apple identifier", "1234567890"},
                                 {"event", "Impression"},
                                 {"page type", "Product page"},
                                 {"source type", "App Store search"},
                                 {"engagement type", ""},
                                 {"device", "iPhone"},
                                 {"platform version", "iOS 17.4"},
                                 {"territory", "US"},
                                 {"counts", "120"},
                                 {"unique counts", "98"}}));
    EXPECT_EQ(gzip.back().at("source type"), "Web referrer");
    EXPECT_EQ(gzip.back().at("territory"), "FR");

    EXPECT_EQ(AppleReportFile::rows(fixture("engagement.tsv.zlib")), gzip);
    // The second member starts inside a row: the file is read whole, the row joined again.
    EXPECT_EQ(AppleReportFile::rows(fixture("engagement-two-members.tsv.gz")), gzip);
    EXPECT_EQ(rowsOfText(fixture("engagement.tsv")), gzip);
}

TEST(AppleReportFile, UnreadableBytesFail) {
    const std::string gzip = fixture("engagement.tsv.gz");
    const std::string header = "Date\tCounts\n2024-05-01\t3\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"uncompressed text", fixture("engagement.tsv")},
        {"empty input", ""},
        {"gzip cut in the middle", gzip.substr(0, gzip.size() / 2)},
        {"gzip without its trailer", gzip.substr(0, gzip.size() - 4)},
        {"a damaged byte",
         [&] {
             std::string damaged = gzip;
             damaged[gzip.size() / 2] = static_cast<char>(damaged[gzip.size() / 2] ^ 0x55);
             return damaged;
         }()},
        {"garbage after the stream", gzip + "trailing"},
        {"a second member cut short", gzip + gzip.substr(0, gzip.size() - 3)},
        {"only empty lines", Gzip::compress("\n\r\n\n\x0b\x0c\xe2\x80\xa8")},
        {"nothing inside", Gzip::compress("")},
        {"not UTF-8", Gzip::compress("Date\tCounts\n2024-05-01\t\xff\n")},
        {"a lone continuation byte", Gzip::compress(header + "\x80")},
    };
    for (const auto& [what, bytes] : cases)
        EXPECT_TRUE(failsAsNotAReport(bytes)) << what;
}

TEST(AppleReportFile, OutputPastTheCapFails) {
    // One mebibyte of zeros repeated as members until the text passes the cap: a small file that
    // would otherwise inflate without end.
    const std::string member = Gzip::compress(std::string(1024 * 1024, '\0'));
    std::string bomb;
    for (size_t count = 0; count * 1024 * 1024 <= AppleReportFile::maxTextBytes; ++count)
        bomb += member;
    EXPECT_LT(bomb.size(), 2u * 1024 * 1024);
    EXPECT_TRUE(failsAsNotAReport(bomb));
}

TEST(AppleReportFile, EveryLineBreakEndsALine) {
    const std::vector<Row> expected = {{{"date", "2024-05-01"}, {"counts", "3"}},
                                       {{"date", "2024-05-02"}, {"counts", "4"}}};
    const std::vector<std::pair<std::string, std::string>> breaks = {
        {"LF", "\n"},           {"CR LF", "\r\n"},      {"CR", "\r"},
        {"VT", "\x0b"},         {"FF", "\x0c"},         {"NEL", "\xc2\x85"},
        {"LS", "\xe2\x80\xa8"}, {"PS", "\xe2\x80\xa9"}, {"blank lines between", "\n\n\r\n\r"},
    };
    for (const auto& [what, end] : breaks) {
        const std::string text = "Date\tCounts" + end + "2024-05-01\t3" + end + "2024-05-02\t4" + end;
        EXPECT_EQ(rowsOfText(text), expected) << what;
    }
    // Without a break at the end, and with blank lines before the header.
    EXPECT_EQ(rowsOfText("\n\nDate\tCounts\n2024-05-01\t3\n2024-05-02\t4"), expected);
}

TEST(AppleReportFile, HeaderTrimmedAndLowerCasedCellsTrimmedKeepingCase) {
    // Space, no-break space (U+00A0), ideographic space (U+3000) and tabs around names and cells.
    const std::string text =
        "  DATE \t\xc2\xa0Source Type\xe3\x80\x80\tÉVÉNEMENT\n"
        " 2024-05-01\t  App Store Search \t\xc2\xa0Page View\n";
    const std::vector<Row> rows = rowsOfText(text);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0],
              (Row{{"date", "2024-05-01"}, {"source type", "App Store Search"}, {"événement", "Page View"}}));
}

TEST(AppleReportFile, ShortLongAndRepeatedColumns) {
    const std::vector<Row> rows = rowsOfText(
        "Date\tCounts\tTerritory\tCounts\n"
        "2024-05-01\n"
        "2024-05-02\t1\tUS\t2\textra\tmore\n"
        "\t\t\t\n");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (Row{{"date", "2024-05-01"}, {"counts", ""}, {"territory", ""}}));
    // The later "counts" column wins; cells past the header are dropped.
    EXPECT_EQ(rows[1], (Row{{"date", "2024-05-02"}, {"counts", "2"}, {"territory", "US"}}));
    // A line of tabs only is not blank: a row of empty cells.
    EXPECT_EQ(rows[2], (Row{{"date", ""}, {"counts", ""}, {"territory", ""}}));
}

// A tab-separated line of `count` cells named or filled from `stem`.
std::string line(size_t count, const std::string& stem) {
    std::string text;
    for (size_t at = 0; at < count; ++at)
        text += (at == 0 ? "" : "\t") + stem + std::to_string(at);
    return text + "\n";
}

TEST(AppleReportFile, FilesPastTheCapsFail) {
    // The caps as they stand, and small ones for the row and cell counts.
    const ReportLimits small{.rows = 3, .columns = 4, .cells = 8};
    struct Case {
        const char* what;
        std::string text;
        ReportLimits limits;
        bool read;
    };
    const std::vector<Case> cases = {
        {"a header at the column cap", line(maxReportColumns, "c") + line(maxReportColumns, "v"), {}, true},
        {"a header past the column cap", line(maxReportColumns + 1, "c") + line(1, "v"), {}, false},
        {"the header alone past the column cap", line(maxReportColumns + 1, "c"), {}, false},
        {"four columns", line(4, "c") + line(4, "v"), small, true},
        {"five columns", line(5, "c") + line(1, "v"), small, false},
        {"rows at the cap, blank lines between", "a\tb\n1\n\n2\n\r\n3\n\n\n", small, true},
        {"a row past the cap", "a\tb\n1\n2\n3\n4\n", small, false},
        // Two rows of four names (one repeated, so three columns) hold six cells; three hold nine.
        {"cells at the cap", "a\tb\tc\ta\n1\n2\n", small, true},
        {"cells past the cap", "a\tb\tc\ta\n1\n2\n3\n", small, false},
    };
    for (const Case& c : cases) {
        const std::string bytes = Gzip::compress(c.text);
        const bool read =
            !testvalues::thrown<AppleReportFileError>([&] { AppleReportFile::rows(bytes, c.limits); });
        EXPECT_EQ(read, c.read) << c.what;
    }
    // What is kept of a file within the caps is as without them.
    EXPECT_EQ(AppleReportFile::rows(Gzip::compress("a\tb\tc\ta\n1\t2\t3\t4\n2\n"), small),
              rowsOfText("a\tb\tc\ta\n1\t2\t3\t4\n2\n"));
}

TEST(AppleReportFile, HeaderOnlyGivesNoRows) {
    EXPECT_TRUE(rowsOfText("Date\tCounts\r\n\r\n").empty());
}

TEST(AppleReportFile, DaysAreTheReadableDatesWhateverTheRowCounts) {
    const std::vector<Row> rows = {{{"date", "2024-03-01"}, {"source type", "App Store browse"}},
                                   {{"date", "2024-03-01"}},
                                   {{"date", "2024-02-30"}},
                                   {{"date", ""}},
                                   {{"counts", "3"}}};
    EXPECT_EQ(AppleReportFile::days(rows), std::set<Day>{day("2024-03-01")});
    EXPECT_EQ(AppleReportFile::days(AppleReportFile::rows(fixture("engagement.tsv.gz"))),
              (std::set<Day>{day("2024-05-01"), day("2024-05-02")}));
}

}  // namespace AppleReportTests
