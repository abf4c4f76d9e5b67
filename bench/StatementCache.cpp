// The statements of a short read (one app's history of two weeks) prepared again and again, as the
// to-do rules and the views do, app after app and keyword after keyword: taken back from the
// connection's kept statements against parsed anew each time. Both step each statement to its end,
// unbound (their placeholders NULL), so the ratio is the preparing's share alone; timed in turns.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "QuorvelCore/Database/History.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "Ratios.h"
#include "StatementTrace.h"

namespace {

using namespace quorvel;

constexpr int repeats = 200;

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    statementtrace::traceEveryConnection();
    const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    TrackedApp app;
    app.store = Store::appStore;
    app.storeID = "123";
    app.name = "Panda";
    const int64_t appID = *db->upsert(app).id;
    const Day today{2026, 12, 19};
    const std::vector<std::string> statements = statementtrace::selectsOf(
        [&] { benchmark::DoNotOptimize(History(*db, appID, today.adding(-13), today)); });
    if (statements.empty()) {
        std::fprintf(stderr, "the history read ran no statement\n");
        return 1;
    }

    const auto kept = [&] {
        db->read([&](SQLiteConnection& connection) {
            for (int i = 0; i < repeats; ++i)
                for (const std::string& sql : statements) {
                    SQLiteStatement statement = connection.prepare(sql);
                    while (statement.step())
                        benchmark::DoNotOptimize(statement);
                }
        });
    };
    const auto anew = [&] {
        db->read([&](SQLiteConnection& connection) {
            for (int i = 0; i < repeats; ++i)
                for (const std::string& sql : statements) {
                    sqlite3_stmt* statement = nullptr;
                    sqlite3_prepare_v2(connection.handle(), sql.c_str(), static_cast<int>(sql.size()),
                                       &statement, nullptr);
                    while (sqlite3_step(statement) == SQLITE_ROW)
                        benchmark::DoNotOptimize(statement);
                    sqlite3_finalize(statement);
                }
        });
    };
    const benchratios::Ratio ratio = benchratios::interleaved(kept, anew, 21);
    std::printf("%zu statements, %d times: kept %.0f us, parsed anew %.0f us, ratio %.2f\n",
                statements.size(), repeats, ratio.oursMicros, ratio.baselineMicros, ratio.ratio);
    benchmark::Shutdown();
    return 0;
}
