#pragma once
// The window's model over a copy of the power user's database (PowerUserDatabase.h), in a home of its
// own and reaching no store: where the benchmarks that drive the server as the page does start. Made
// in support/PowerUserModel.cpp, compiled once for every benchmark.
#include <filesystem>
#include <memory>

#include "QuorvelCore/Web/HTTPTransport.h"
#include "QuorvelCore/Web/TransportError.h"

namespace quorvel {
class AppModel;
class MainQueue;
class VirtualSleeper;
}  // namespace quorvel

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
std::shared_ptr<quorvel::AppModel> modelOverCopy(quorvel::MainQueue& queue,
                                                 const std::filesystem::path& home);
// The same, with the model's clock given out, for a benchmark that lets time pass on it.
std::shared_ptr<quorvel::AppModel> modelOverCopy(quorvel::MainQueue& queue, const std::filesystem::path& home,
                                                 std::shared_ptr<quorvel::VirtualSleeper>& clock);

}  // namespace poweruser
