// A read of the shared preferences file (Linux::string) that something holds up, against a plain read
// of the same whole file in the same process: the file cut and dated an hour ahead of the clock (the
// clock set back since it was written), and its lock held by another descriptor that does not let go
// (a process stopped while it held it; here it lets go after 12 s, so that a read waiting without
// bound still ends). Neither should wait more than a few seconds (target: each read within 3.2 s,
// the later reads under a lock still held within 0.2 s).
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/Linux.h"
#include "support/FileTimes.h"

namespace {

constexpr const char* domain = "bench.held";
using Clock = std::chrono::steady_clock;

double secondsOf(Clock::duration span) {
    return std::chrono::duration<double>(span).count();
}

// One read's time, in seconds.
double timedRead() {
    const auto start = Clock::now();
    (void)quorvel::Linux::string("language", domain);
    return secondsOf(Clock::now() - start);
}

double medianRead(int rounds) {
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round)
        times.push_back(timedRead());
    std::nth_element(times.begin(), times.begin() + static_cast<long>(times.size() / 2), times.end());
    return times[times.size() / 2];
}

void row(const char* what, double seconds, double plain, double target) {
    std::printf("%-44s %10.6f s %12.0fx  %s\n", what, seconds, seconds / plain,
                seconds <= target ? "ok" : "OVER");
}

}  // namespace

int main() {
    std::string folder = (std::filesystem::temp_directory_path() / "keldra-bench-held-XXXXXX").string();
    if (!::mkdtemp(folder.data()))
        return 1;
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    const std::filesystem::path file = quorvel::Linux::preferencesFile(domain);
    const std::string whole = R"({"backup.enabled":"0","language":"fr"})";
    quorvel::Linux::set("language", "fr", domain);
    quorvel::Files::writeAtomically(file, whole);

    std::printf(
        "a read held up, against a plain read of the whole file (the ratio); target: each within 3.2 s\n");
    std::printf("%-44s %12s %13s\n", "read", "time", "against plain");
    const double plain = medianRead(200);
    std::printf("%-44s %10.6f s %12s\n", "plain (median of 200)", plain, "1x");

    // Cut after the switch's value, and dated an hour ahead.
    quorvel::Files::writeAtomically(file, whole.substr(0, whole.size() - 1));
    quorvel::testing::setModified(file, std::chrono::system_clock::now() + std::chrono::hours(1));
    row("cut, dated an hour ahead: first read", timedRead(), plain, 3.2);
    row("cut, dated an hour ahead: second read", timedRead(), plain, 3.2);

    quorvel::Files::writeAtomically(file, whole);
    const std::filesystem::path lockFile = file.string() + ".lock";
    const int held = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
    if (held < 0 || ::flock(held, LOCK_EX) != 0)
        return 1;
    const auto heldSince = Clock::now();
    std::thread holder([&] {
        std::this_thread::sleep_until(heldSince + std::chrono::seconds(12));
        ::flock(held, LOCK_UN);
    });
    row("the lock held: first read", timedRead(), plain, 3.2);
    if (Clock::now() - heldSince < std::chrono::seconds(11))
        row("the lock still held: second read", timedRead(), plain, 0.2);
    else
        std::printf("%-44s %12s\n", "the lock still held: second read", "let go before");
    holder.join();
    ::close(held);
    row("the lock let go: a read", timedRead(), plain, 0.2);
    std::filesystem::remove_all(folder);
    return 0;
}
