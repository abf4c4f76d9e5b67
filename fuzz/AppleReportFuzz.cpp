// App Store analytics report files: any bytes through the decompressor and the line and cell
// splitter, and any text, packed as one gzip member or as two, through the same reader.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "QuorvelCore/Base/Gzip.h"
#include "QuorvelCore/Records/DeveloperAccounts/AppleReport.h"
#include "QuorvelCore/Records/DeveloperAccounts/SearchTraffic.h"

using namespace quorvel;

namespace {

// Compressing at level 9 under the sanitizers is slow; short texts find the same faults.
constexpr size_t packLimit = 64 * 1024;

bool hasBreakOrTab(std::string_view text) {
    return text.find_first_of("\t\n\v\f\r") != std::string_view::npos ||
           text.find("\xc2\x85") != std::string_view::npos ||
           text.find("\xe2\x80\xa8") != std::string_view::npos ||
           text.find("\xe2\x80\xa9") != std::string_view::npos;
}

std::vector<AppleReportFile::Row> read(std::string_view bytes, bool& failed) {
    try {
        failed = false;
        return AppleReportFile::rows(bytes);
    } catch (const AppleReportFileError&) {
        failed = true;
        return {};
    }
}

void checkRows(const std::vector<AppleReportFile::Row>& rows) {
    for (const AppleReportFile::Row& row : rows) {
        Fuzz::check(row.size() == rows.front().size(), "rows of one file with different columns");
        for (const std::string& name : row.columns()) {
            Fuzz::check(rows.front().contains(name), "rows of one file with different names");
            Fuzz::check(!hasBreakOrTab(name) && !hasBreakOrTab(row.at(name)),
                        "a tab or a line break in a cell");
        }
    }
    const std::set<Day> days = AppleReportFile::days(rows);
    Fuzz::check(days.size() <= rows.size(), "more days than rows");
    for (AppleReport report : allAppleReports) {
        const std::vector<SearchTrafficCount> counts = SearchTraffic::counts(rows, report);
        Fuzz::check(counts.size() <= rows.size(), "more counts than rows");
        const std::vector<SearchTrafficCount::Metric> owned = metrics(report);
        for (size_t i = 0; i < counts.size(); ++i) {
            Fuzz::check(days.contains(counts[i].day), "a counted day the file does not cover");
            Fuzz::check(std::find(owned.begin(), owned.end(), counts[i].metric) != owned.end(),
                        "a metric of the other report");
            if (i > 0) {
                const SearchTraffic::Key a{counts[i - 1].day, counts[i - 1].territory, counts[i - 1].metric};
                const SearchTraffic::Key b{counts[i].day, counts[i].territory, counts[i].metric};
                Fuzz::check(a < b, "counts out of order or a key given twice");
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = Fuzz::bytes(data, size);

    bool failed = false;
    checkRows(read(bytes, failed));

    // The input as the text of a file: one member and two members cut where the first byte says
    // must read alike.
    if (size > 0 && size <= packLimit) {
        const std::string_view text = bytes.substr(1);
        const size_t cut = std::min<size_t>(static_cast<uint8_t>(bytes[0]) * text.size() / 255, text.size());
        bool oneFailed = false;
        bool twoFailed = false;
        const std::vector<AppleReportFile::Row> one = read(Gzip::compress(text), oneFailed);
        const std::vector<AppleReportFile::Row> two =
            read(Gzip::compress(text.substr(0, cut)) + Gzip::compress(text.substr(cut)), twoFailed);
        Fuzz::check(oneFailed == twoFailed && one == two, "two members read differently from one");
        checkRows(one);
    }
    return 0;
}
