#pragma once
// Dates a file or a folder as another program, or a clock set back since, leaves it: its modification
// time set to the instant given, its access time kept.
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

#include "QuorvelCore/Base/PreferencesFile.h"

namespace quorvel::testing {

// True when the time was set.
inline bool setModified(const std::filesystem::path& path, std::chrono::system_clock::time_point at) {
    const auto since = at.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    const struct timespec times[2] = {
        {0, UTIME_OMIT},
        {static_cast<time_t>(seconds.count()),
         static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count())}};
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

// Waits until the coarse clock, which dates the files made, is past the change of `path` by more than
// PreferencesFile::oneMoment(): whatever is done to its folder from then on is later than its making,
// as a user's settings file removed long after the programs made its lock file.
inline void passOneMomentAfter(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return;
    const auto toTime = [](const struct timespec& time) {
        return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
    };
    const auto past = toTime(status.st_ctim) + PreferencesFile::oneMoment();
    for (;;) {
        struct timespec now {};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (toTime(now) > past)
            return;
        std::this_thread::yield();
    }
}

}  // namespace quorvel::testing
