// The fetcher adds no waiting of its own and little work: the sleeps it asks for over 1,000 requests
// to one host are exactly the pacing schedule, and a fetch costs about what the transport call costs.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "QuorvelCore/Web/CircuitBreaker.h"
#include "QuorvelCore/Web/CircuitStore.h"
#include "QuorvelCore/Web/CurlTransport.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelCore/Web/HostPacer.h"
#include "QuorvelCore/Web/Sleeper.h"

using namespace quorvel;

namespace {

const Instant start = Instant(std::chrono::milliseconds(1'741'341'600'000));  // 2025-03-07 10:00 UTC

// Answers 200 at once, without touching the network.
class ZeroLatencyTransport final : public HTTPTransport {
  public:
    HTTPResponse send(const HTTPRequest&) override {
        return HTTPResponse(200, {{"content-type", "text/plain"}}, "ok");
    }
};

// A plain HTTP/1.1 server on 127.0.0.1 that answers every request "200 ok" and closes the connection.
class LoopbackServer {
  public:
    // The port is left at zero, so the system picks a free one and getsockname reads back which.
    // The thread starts last, when the socket is listening and the port is known, so a caller can
    // use url() as soon as the constructor returns.
    LoopbackServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 64) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no loopback port for the benchmark server");
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        // The order matters: the flag is set before the shutdown, which on Linux wakes a blocked
        // accept, so that serve finds the flag set and leaves its loop. The socket is closed only
        // after the join, when the thread no longer uses it.
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/ok"; }

  private:
    // Handles one connection at a time on the server's own thread; further clients wait in the
    // listen backlog.
    void serve() {
        static constexpr char answer[] =
            "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n"
            "Connection: close\r\n\r\nok";
        while (!stopping_) {
            const int client = ::accept(listener_, nullptr, nullptr);
            // A failed accept goes back to the loop condition, which is how the thread ends after
            // the destructor's shutdown.
            if (client < 0)
                continue;
            std::string request;
            char buffer[4096];
            // Reads up to the blank line that ends the headers, which is the whole of a GET
            // without a body. The search covers all the text so far, because the blank line may be
            // split between two reads.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t got = ::read(client, buffer, sizeof buffer);
                if (got <= 0)
                    break;
                request.append(buffer, static_cast<size_t>(got));
            }
            // One byte less than the array, to leave out the terminating zero. The Content-Length
            // of 2 in the answer has to match the body "ok".
            [[maybe_unused]] ssize_t sent = ::write(client, answer, sizeof answer - 1);
            ::close(client);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    // Written by the destroying thread and read by the serving one, hence atomic.
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// --- The pacing schedule ----------------------------------------------------------------------------

// 1,000 fetches to one host on a virtual clock with the runtime's pacing (1.0 s, jitter 0.4 s): the
// fetcher's and pacer's sleeps must add up to exactly the pacing intervals between the requests.
bool checkPacingSchedule() {
    // Records every random draw the pacer makes, then recomputes the gaps from those draws and
    // compares them with the sleeps the virtual clock was asked for. The result decides the
    // program's exit code.
    constexpr int requests = 1000;
    auto clock = std::make_shared<VirtualSleeper>(start);
    std::vector<double> draws;
    std::mutex drawsMutex;
    // The fixed seed gives the same draws in every run, so a mismatch can be reproduced.
    std::mt19937_64 engine(20250307);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    auto random = [&] {
        std::lock_guard lock(drawsMutex);
        draws.push_back(uniform(engine));
        return draws.back();
    };
    // Pacer, breaker and fetcher share one virtual clock, so a sleep asked for by one moves the
    // time the others see, and no real time is spent waiting.
    auto pacer =
        std::make_shared<HostPacer>(HostPacer::defaultInterval, HostPacer::defaultJitter, clock, random);
    auto breaker = std::make_shared<CircuitBreaker>(1800, 3, clock, nullptr, Calendar::utc());
    Fetcher fetcher(std::make_shared<ZeroLatencyTransport>(), pacer, RetryPolicy(), breaker, clock);
    const HTTPRequest request{
        "https://search.itunes.apple.com/WebObjects/MZStore.woa/wa/search?term=chess", "GET", {}};
    int ok = 0;
    for (int i = 0; i < requests; ++i)
        ok += fetcher.fetch(request, std::nullopt, Fetcher::Patience::measure).isOK() ? 1 : 0;

    // The schedule: the gap after each request but the last, at the clock's resolution.
    int64_t scheduleMs = 0;
    // The 1,000 draws make 999 gaps, since no request follows the last one. Each gap is converted
    // on its own because the sleeps are too; rounding only the sum could differ. With 1.0 s and
    // jitter 0.4 s, a draw of 0.5 gives 1.2 s, or 1200 ms.
    for (size_t i = 0; i + 1 < draws.size(); ++i)
        scheduleMs +=
            secondsToDuration(draws[i] * HostPacer::defaultJitter + HostPacer::defaultInterval).count();
    int64_t sleptMs = 0;
    for (double seconds : clock->sleeps())
        sleptMs += secondsToDuration(seconds).count();
    // Equal sums alone would not be enough: every fetch must have succeeded, each must have made
    // exactly one draw, and the clock must have moved by the schedule and nothing more.
    const bool exact = ok == requests && draws.size() == static_cast<size_t>(requests) &&
                       sleptMs == scheduleMs && clock->now() - start == std::chrono::milliseconds(scheduleMs);
    std::printf("Pacing, %d fetches to one host: %d ok, %zu sleeps requested\n", requests, ok,
                clock->sleeps().size());
    std::printf("  requested sleeps: %.3f s\n  pacing schedule:  %.3f s\n  %s\n", sleptMs / 1000.0,
                scheduleMs / 1000.0, exact ? "equal" : "DIFFERENT");
    return exact;
}

// --- CPU time per fetch -----------------------------------------------------------------------------

// A fetch stack as the runtime builds it, with the real sleeper and no pacing interval.
std::unique_ptr<Fetcher> realFetcher(std::shared_ptr<HTTPTransport> transport) {
    auto sleeper = std::make_shared<SystemSleeper>();
    auto pacer = std::make_shared<HostPacer>(0.0, 0.0, sleeper);
    auto breaker = std::make_shared<CircuitBreaker>(1800, 3, sleeper, nullptr, Calendar::current());
    return std::make_unique<Fetcher>(std::move(transport), pacer, RetryPolicy(), breaker, sleeper);
}

std::shared_ptr<HTTPTransport> loopbackTransport() {
    CurlTransport::Options options;
    options.allowPlainHTTPForLoopback = true;
    return std::make_shared<CurlTransport>(30, std::nullopt, options);
}

// Starts on first use, keeps its port for all loopback benchmarks and is stopped when the program
// exits.
LoopbackServer& server() {
    static LoopbackServer instance;
    return instance;
}

// Gives the figure that fetchCall is divided by, so both must send the same request over the same
// kind of transport.
void bareCall(benchmark::State& state, std::shared_ptr<HTTPTransport> transport, const HTTPRequest& request) {
    for (auto _ : state)
        benchmark::DoNotOptimize(transport->send(request));
}

void fetchCall(benchmark::State& state, std::shared_ptr<HTTPTransport> transport,
               const HTTPRequest& request) {
    // Built once, outside the timing, so the pacer's and the breaker's state carries over from one
    // iteration to the next.
    auto fetcher = realFetcher(std::move(transport));
    for (auto _ : state) {
        FetchOutcome outcome = fetcher->fetch(request, std::nullopt, Fetcher::Patience::background);
        if (!outcome.isOK())
            state.SkipWithError("the fetch failed");
        benchmark::DoNotOptimize(outcome);
    }
}

const HTTPRequest zeroRequest{
    "https://search.itunes.apple.com/WebObjects/MZStore.woa/wa/search?term=chess", "GET", {}};

void BM_BareZeroLatency(benchmark::State& state) {
    bareCall(state, std::make_shared<ZeroLatencyTransport>(), zeroRequest);
}
void BM_FetchZeroLatency(benchmark::State& state) {
    fetchCall(state, std::make_shared<ZeroLatencyTransport>(), zeroRequest);
}
void BM_BareLoopback(benchmark::State& state) {
    // The temporary request lives until bareCall returns, so passing it by reference holds for the
    // whole loop.
    bareCall(state, loopbackTransport(), HTTPRequest{server().url(), "GET", {}});
}
void BM_FetchLoopback(benchmark::State& state) {
    fetchCall(state, loopbackTransport(), HTTPRequest{server().url(), "GET", {}});
}

// The circuit check alone, which every fetch makes once: where most of a fetch's own time goes.
void BM_CircuitCheck(benchmark::State& state) {
    auto sleeper = std::make_shared<SystemSleeper>();
    CircuitBreaker breaker(1800, 3, sleeper, nullptr, Calendar::current());
    // Worked out before the loop, so that only the state lookup is timed.
    const std::string host = zeroRequest.host();
    for (auto _ : state)
        benchmark::DoNotOptimize(breaker.state(host));
}

BENCHMARK(BM_BareZeroLatency);
BENCHMARK(BM_FetchZeroLatency);
BENCHMARK(BM_BareLoopback);
BENCHMARK(BM_FetchLoopback);
BENCHMARK(BM_CircuitCheck);

// Keeps each benchmark's CPU time per iteration for the ratios printed at the end.
class CollectingReporter final : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions, the median stands for the benchmark.
        for (const Run& run : runs) {
            // Means, deviations and other aggregates are passed over. Medians are reported after
            // the single runs, so the median is the last value stored under the name.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            // The time comes in the benchmark's own unit, which is nanoseconds as long as none of
            // the benchmarks above sets another with Unit().
            cpuNanoseconds[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
        // The base class prints the usual table; without this call the results would be collected
        // but not shown.
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> cpuNanoseconds;
};

// Prints nothing when either benchmark did not run, for example because a filter left it out, or
// when the bare time is zero and cannot be divided by. With 1200 ns for the fetch and 1000 ns bare
// it prints ratio 1.200 and overhead 200 ns.
void printRatio(const CollectingReporter& reporter, const char* label, const std::string& fetch,
                const std::string& bare) {
    const auto f = reporter.cpuNanoseconds.find(fetch);
    const auto b = reporter.cpuNanoseconds.find(bare);
    if (f == reporter.cpuNanoseconds.end() || b == reporter.cpuNanoseconds.end() || b->second <= 0)
        return;
    std::printf("%s: fetch %.0f ns CPU, bare transport call %.0f ns CPU, ratio %.3f (overhead %.0f ns)\n",
                label, f->second, b->second, f->second / b->second, f->second - b->second);
}

}  // namespace

int main(int argc, char** argv) {
    // Runs whatever benchmark flags are given, and a mismatch still lets the benchmarks run before
    // the program ends with 1.
    const bool exact = checkPacingSchedule();
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printRatio(reporter, "Loopback HTTP", "BM_FetchLoopback", "BM_BareLoopback");
    printRatio(reporter, "Zero-latency transport", "BM_FetchZeroLatency", "BM_BareZeroLatency");
    return exact ? 0 : 1;
}
