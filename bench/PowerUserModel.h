#pragma once
// The window's model over a copy of the power user's database (PowerUserDatabase.h), in a home of its
// own and reaching no store: where the benchmarks that drive the server as the page does start.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "PowerUserDatabase.h"
#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Web/HTTPTransport.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelCore/Web/TransportError.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Screens/Screens.h"

namespace poweruser {

// The benchmark reaches no store.
class NoNetwork final : public quorvel::HTTPTransport {
  public:
    quorvel::HTTPResponse send(const quorvel::HTTPRequest&) override {
        throw quorvel::TransportError(quorvel::TransportError::Code::notConnectedToInternet,
                                      "no network in the benchmark");
    }
};

// Copies the database (QUORVEL_BENCH_DB, else bench-readmodels.sqlite of the working folder, which
// bench-ReadModels makes) into `home`, since the model writes (settings, dismissals), points the data
// and settings folders there and makes the model over it. Its clock is at noon of the day after the
// database's last measured day, as a user's is when the program starts the morning after a run: the
// data ends yesterday. None, said on standard error, while there is no database.
inline std::shared_ptr<quorvel::AppModel> modelOverCopy(quorvel::MainQueue& queue,
                                                        const std::filesystem::path& home) {
    using namespace quorvel;
    const char* named = std::getenv("QUORVEL_BENCH_DB");
    const std::filesystem::path source = named ? named : "bench-readmodels.sqlite";
    if (!std::filesystem::exists(source)) {
        std::fprintf(stderr, "no power user's database at %s (bench-ReadModels makes it)\n", source.c_str());
        return nullptr;
    }
    std::filesystem::create_directories(home / "data");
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
    const auto clock =
        std::make_shared<VirtualSleeper>(clockDay.startDate(Calendar::utc()) + std::chrono::hours(12));
    const auto transport = std::make_shared<NoNetwork>();
    return makeAppModel(queue, [clock, transport] {
        return Runtime::live(
            DataPaths::live(), Calendar::utc(), 60,
            [transport](double, double) -> std::shared_ptr<HTTPTransport> { return transport; }, clock);
    });
}

}  // namespace poweruser
