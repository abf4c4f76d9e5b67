// The measured history saved as CSV on a power user's database (PowerUserDatabase.h: 5 apps, 3000
// phrases, a year of finals, about 5.4 M rows): the history table, its rows streamed into a file.
//
// Prints rows a second of the export against a plain scan of the same finals (each app's finals
// stepped through the finals index, as the export reads them, without reading a column), timed in
// alternating rounds in this process, and the peak resident memory of each, read
// from the kernel's high-water mark reset before every run. Goals: at least 1 M rows a second, and
// under 100 MB at the export's peak.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "PowerUserDatabase.h"
#include "ProcessStatus.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/ReadModels/CSVExport.h"
#include "QuorvelCore/ReadModels/DataTables+Screens.h"
#include "Ratios.h"

using namespace quorvel;

namespace {

// One app's finals the history is made of, with the columns it reads, in the order it reads them.
constexpr std::string_view finalsScan =
    "SELECT day, phrase_id, status_kind, rank, rank_min, rank_max, detail FROM observation\n"
    "WHERE app_id = ? AND sample = -1 AND day >= ? AND day <= ? ORDER BY day, phrase_id";

struct Peak {
    double highest = 0;  // the largest resident size reached during a run
    double growth = 0;   // above the resident size the run started from
};

// Runs the work with the high-water mark reset to the present size first, and keeps its peak.
void measured(Peak& peak, const std::function<void()>& work) {
    std::ofstream("/proc/self/clear_refs") << "5";
    const double before = statusMB("VmRSS:");
    work();
    const double highest = statusMB("VmHWM:");
    peak.highest = std::max(peak.highest, highest);
    peak.growth = std::max(peak.growth, highest - before);
}

}  // namespace

int main() {
    const std::shared_ptr<QuorvelDatabase> db = poweruser::fixture().db;
    const Day from{2000, 1, 1};
    const Day to{2100, 12, 31};
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "keldra-bench-history.csv";

    int64_t rows = 0;
    Peak exportPeak, scanPeak;
    auto exportAll = [&] {
        measured(exportPeak, [&] { rows = CSVExport::writeHistory(*db, from, to, ".", out, {}).rows; });
    };
    const std::vector<TrackedApp> apps = db->apps();
    int64_t scanned = 0;
    auto plainScan = [&] {
        measured(scanPeak, [&] {
            scanned = db->read([&](SQLiteConnection& connection) {
                int64_t count = 0;
                for (const TrackedApp& app : apps) {
                    SQLiteStatement statement =
                        connection.query(finalsScan, *app.id, from.string(), to.string());
                    while (statement.step())
                        ++count;
                }
                return count;
            });
        });
    };
    const benchratios::Ratio ratio = benchratios::interleaved(exportAll, plainScan, 3);
    // Where the time goes: the rows made, their cells handed over, but nothing written.
    int64_t made = 0;
    auto rowsOnly = [&] {
        made = DataTables::eachHistoryRow(*db, from, to, [](std::span<const std::string_view> cells) {
            benchmark::DoNotOptimize(cells.data());
        });
    };
    const benchratios::Ratio rowsRatio = benchratios::interleaved(rowsOnly, plainScan, 3);
    const auto bytes = std::filesystem::file_size(out);
    std::filesystem::remove(out);
    if (rows != scanned || made != scanned) {
        std::fprintf(stderr, "the export wrote %lld rows, the scan gave %lld\n", static_cast<long long>(rows),
                     static_cast<long long>(scanned));
        return 1;
    }
    const double exportRate = double(rows) / (ratio.oursMicros / 1e6);
    const double scanRate = double(rows) / (ratio.baselineMicros / 1e6);
    std::printf("history export: %lld rows, %.0f MB of CSV\n", static_cast<long long>(rows),
                double(bytes) / 1e6);
    std::printf("  export to file: %.0f ms, %.2f M rows/s (goal 1: %s)\n", ratio.oursMicros / 1e3,
                exportRate / 1e6, exportRate >= 1e6 ? "ok" : "SHORT");
    std::printf("  plain scan:     %.0f ms, %.2f M rows/s\n", ratio.baselineMicros / 1e3, scanRate / 1e6);
    std::printf("  export / scan time: %.2f (median of rounds)\n", ratio.ratio);
    std::printf("  rows made, none written / scan time: %.2f\n", rowsRatio.ratio);
    std::printf("  peak resident memory, export: %.1f MB (goal under 100: %s), %.1f MB above its start\n",
                exportPeak.highest, exportPeak.highest < 100 ? "ok" : "OVER", exportPeak.growth);
    std::printf("  peak resident memory, scan:   %.1f MB, %.1f MB above its start\n", scanPeak.highest,
                scanPeak.growth);
    std::printf("  export / scan peak: %.2f\n", exportPeak.highest / scanPeak.highest);
    return 0;
}
