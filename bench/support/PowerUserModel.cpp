/*
 * Builds an AppModel over a private copy of a prepared database, with a virtual clock and no
 * network, so that a benchmark leaves the source file alone. The copy is made and the environment
 * pointed at it before the runtime is created. The copy's last measured day then decides what the
 * model takes for today.
 */
#include "bench/PowerUserModel.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelModels/Screens/Screens.h"
#include "bench/PowerUserDatabase.h"

namespace poweruser {

std::shared_ptr<quorvel::AppModel> modelOverCopy(quorvel::MainQueue& queue,
                                                 const std::filesystem::path& home) {
    std::shared_ptr<quorvel::VirtualSleeper> clock;
    return modelOverCopy(queue, home, clock);
}

std::shared_ptr<quorvel::AppModel> modelOverCopy(quorvel::MainQueue& queue, const std::filesystem::path& home,
                                                 std::shared_ptr<quorvel::VirtualSleeper>& clock) {
    using namespace quorvel;
    const char* named = std::getenv("QUORVEL_BENCH_DB");
    const std::filesystem::path source = named ? named : "bench-readmodels.sqlite";
    // Callers must check for null: on this path nothing has been created and `clock` is left as it
    // was.
    if (!std::filesystem::exists(source)) {
        std::fprintf(stderr, "no power user's database at %s (bench-ReadModels makes it)\n", source.c_str());
        return nullptr;
    }
    std::filesystem::create_directories(home / "data");
    // Without an overwrite option copy_file throws when the target exists, so `home` must be fresh
    // for each call.
    std::filesystem::copy_file(source, home / "data" / "quorvel.sqlite");
    ::setenv("QUORVEL_DATA_DIR", (home / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "xdg").c_str(), 1);
    ::setenv("QUORVEL_LANGUAGE", "en", 1);

    const Day last =
        QuorvelDatabase::open(home / "data" / "quorvel.sqlite", 60)->lastMeasuredDay().value_or(today);
    const Day clockDay = last.adding(1);
    std::fprintf(stderr, "the database's last measured day %s; the model's today %s\n", last.string().c_str(),
                 clockDay.string().c_str());
    // Noon UTC on the day after the last measured one: data ending 13 March gives 14 March, 12:00.
    clock = std::make_shared<VirtualSleeper>(clockDay.startDate(Calendar::utc()) + std::chrono::hours(12));
    const auto transport = std::make_shared<NoNetwork>();
    // Captured by value, so the clock and transport stay alive for as long as the factory does.
    return makeAppModel(queue, [clock, transport] {
        return Runtime::live(
            DataPaths::live(), Calendar::utc(), 60,
            [transport](double, double) -> std::shared_ptr<HTTPTransport> { return transport; }, clock);
    });
}

}  // namespace poweruser
