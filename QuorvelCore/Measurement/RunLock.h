#pragma once
// The run lock: at most one measuring run at a time on one data folder, whichever program starts it.
//
// It is an exclusive, non-blocking flock on "agent.lock" in the data folder. The lock belongs to the
// open file, so the kernel drops it when the holding process ends, however it ends: no stale lock
// outlives a crash, and the file is only ever opened and locked, never written or removed. The file is
// opened close-on-exec, so a program started during a run (a browser, systemctl) never keeps it held.
// One object also turns away a second run of its own process: it answers busy while it holds the lock.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <mutex>
#include <optional>

#include "QuorvelCore/Base/DescribedError.h"
#include "QuorvelCore/Base/Files.h"

namespace quorvel {

// A run could not use its lock file. Its text (Strings::Errors::plain) is Strings::Health::lockFailed
// of the code.
class RunLockError : public DescribedError {
  public:
    std::string plainText() const override;

    explicit RunLockError(int32_t code);
    int32_t code() const { return code_; }

    bool operator==(const RunLockError& other) const { return code_ == other.code_; }

  private:
    int32_t code_;
};

// Shared by the copies of a MeasurementRunner; any thread may call it.
class RunLock {
  public:
    // The answer of one attempt.
    struct Acquisition {
        enum class Kind {
            failed,    // opening or locking the file failed with `code` (an errno value)
            acquired,  // this object now holds the lock
            busy,      // held elsewhere: another process, another open of the file, or this object
        };
        Kind kind = Kind::busy;
        int32_t code = 0;  // only for failed

        static Acquisition failed(int32_t code) { return {Kind::failed, code}; }
        static Acquisition acquired() { return {Kind::acquired, 0}; }
        static Acquisition busy() { return {Kind::busy, 0}; }

        bool operator==(const Acquisition&) const = default;
    };

    // Touches no file.
    explicit RunLock(std::filesystem::path url);
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;
    // Releases the lock when held.
    ~RunLock();

    const std::filesystem::path& url() const { return url_; }

    // One attempt, never waiting for another holder. The file is created (owner-only) when missing.
    // A busy or failed attempt keeps no file open. A lock file of another user throws DataFolderError.
    Acquisition acquire();
    // acquire() answered acquired.
    bool tryAcquire();
    // Gives the lock up when this object holds it, else does nothing. Never fails.
    void release();

    // The open lock file while held, else -1.
    int32_t descriptor() const;

  private:
    const std::filesystem::path url_;
    mutable std::mutex guard_;  // each attempt and release is atomic with respect to held_
    std::optional<FileLock> held_;
};

// failed(13), acquired, busy: for test messages and logs.
std::ostream& operator<<(std::ostream& out, const RunLock::Acquisition& acquisition);

}  // namespace quorvel
