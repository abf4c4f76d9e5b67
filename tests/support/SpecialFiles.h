#pragma once
// Names that hold no file, for the readers that must refuse them: a FIFO no one writes to, which holds
// whoever opens it for reading until a writer comes, and a zero device, which never ends.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace quorvel::testing::specialfiles {

// Makes a FIFO at the path with the given mode, whatever the mask.
inline void makeFifo(const std::filesystem::path& at, mode_t mode = 0644) {
    if (::mkfifo(at.c_str(), mode) != 0 || ::chmod(at.c_str(), mode) != 0)
        throw std::runtime_error("mkfifo " + at.string());
}

// Makes a zero device of the test's own at the path (mode 0644); false when the test may not (it
// is not root).
inline bool makeZeroDevice(const std::filesystem::path& at) {
    return ::mknod(at.c_str(), S_IFCHR | 0644, ::makedev(1, 5)) == 0 && ::chmod(at.c_str(), 0644) == 0;
}

// A zero device of the test's own in the folder when the test may make one, else the system's. Code
// that would change the mode of the device it reads then changes only the test's own: the system's
// one is another user's for a test that is not root.
inline std::filesystem::path zeroDevice(const std::filesystem::path& folder) {
    const std::filesystem::path own = folder / "zero";
    return makeZeroDevice(own) ? own : std::filesystem::path("/dev/zero");
}

// The file type and permission bits at the path, without following a link.
inline mode_t modeAt(const std::filesystem::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return 0;
    return status.st_mode;
}

// Runs the call on a thread of its own and answers whether it returned within a generous bound, so
// that code which waits on the FIFO fails its test instead of holding it up for ever. A call still
// waiting then is let go: the FIFO is opened for writing and closed again, and its reader reads an
// end of file. The call's own exception is thrown here.
inline bool returnsWithoutWaiting(const std::filesystem::path& fifo, const std::function<void()>& call) {
    using namespace std::chrono_literals;
    std::future<void> ran = std::async(std::launch::async, call);
    const bool returned = ran.wait_for(10s) == std::future_status::ready;
    for (int attempt = 0; !returned && ran.wait_for(100ms) != std::future_status::ready; ++attempt) {
        if (attempt == 100) {
            std::fprintf(stderr, "a call waits on something other than %s: stopped\n", fifo.c_str());
            std::abort();
        }
        if (const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); writer >= 0)
            ::close(writer);
    }
    ran.get();
    return returned;
}

// For a call that must run on the test's own thread (a model's): while the warden lives, a reader
// still waiting on the FIFO after the same bound is let go again and again, and waited() says so.
class FifoWarden {
  public:
    explicit FifoWarden(std::filesystem::path fifo) : fifo_(std::move(fifo)), thread_([this] { watch(); }) {}
    ~FifoWarden() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_all();
        thread_.join();
    }
    FifoWarden(const FifoWarden&) = delete;
    FifoWarden& operator=(const FifoWarden&) = delete;

    bool waited() const { return waited_; }

  private:
    void watch() {
        using namespace std::chrono_literals;
        std::unique_lock lock(mutex_);
        if (ended_.wait_for(lock, 10s, [this] { return done_; }))
            return;
        waited_ = true;
        while (!ended_.wait_for(lock, 100ms, [this] { return done_; })) {
            if (const int writer = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); writer >= 0)
                ::close(writer);
        }
    }

    std::filesystem::path fifo_;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::atomic<bool> waited_ = false;
    std::thread thread_;
};

}  // namespace quorvel::testing::specialfiles
