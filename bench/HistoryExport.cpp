// The CSV export of every final rank on a power user's database (PowerUserDatabase.h: 5 apps, 3000
// phrases, a year of finals, about 5.4 M rows).
//
// Prints rows a second of the export into a file, against the bare SELECT of the same rows stepped
// without reading a column, timed in alternating rounds, and the process's peak resident memory.
#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "PowerUserDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/ReadModels/CSVExport.h"
#include "Ratios.h"

using namespace quorvel;

int main() {
    const std::shared_ptr<QuorvelDatabase> db = poweruser::fixture().db;
    const Day from{2000, 1, 1};
    const Day to{2100, 12, 31};
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "keldra-bench-history.csv";

    int64_t rows = 0;
    auto exportAll = [&] { rows = CSVExport::writeFinals(*db, from, to, out, {}); };
    int64_t selected = 0;
    auto bareSelect = [&] {
        selected = db->read([&](SQLiteConnection& connection) {
            SQLiteStatement statement = connection.query(CSVExport::finalsQuery, from.string(), to.string());
            int64_t count = 0;
            while (statement.step())
                ++count;
            return count;
        });
    };
    const benchratios::Ratio ratio = benchratios::interleaved(exportAll, bareSelect, 3);
    std::filesystem::remove(out);
    if (rows != selected) {
        std::fprintf(stderr, "the export wrote %lld rows, the SELECT gave %lld\n",
                     static_cast<long long>(rows), static_cast<long long>(selected));
        return 1;
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const double exportRate = double(rows) / (ratio.oursMicros / 1e6);
    const double selectRate = double(rows) / (ratio.baselineMicros / 1e6);
    std::printf("history export: %lld rows\n", static_cast<long long>(rows));
    std::printf("  export to file: %.0f ms, %.2f M rows/s\n", ratio.oursMicros / 1e3, exportRate / 1e6);
    std::printf("  bare SELECT:    %.0f ms, %.2f M rows/s\n", ratio.baselineMicros / 1e3, selectRate / 1e6);
    std::printf("  export / SELECT time: %.2f (median of rounds)\n", ratio.ratio);
    std::printf("  peak resident memory: %.1f MB\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}
