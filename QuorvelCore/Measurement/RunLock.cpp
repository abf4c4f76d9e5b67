#include "QuorvelCore/Measurement/RunLock.h"

#include <ostream>
#include <utility>

#include <fmt/format.h>

#include "QuorvelCore/Base/OwnedFile.h"
#include "QuorvelCore/Strings/Health.h"

namespace quorvel {

RunLockError::RunLockError(int32_t code)
    : DescribedError(fmt::format("run lock failed (errno {})", code)), code_(code) {}

RunLock::RunLock(std::filesystem::path url) : url_(std::move(url)) {}

RunLock::~RunLock() {
    release();
}

RunLock::Acquisition RunLock::acquire() {
    std::lock_guard guard(guard_);
    // flock would let this object lock its own file again; a second run of the process must be turned away.
    if (held_)
        return Acquisition::busy();
    try {
        // FileLock opens read-write, creating and close-on-exec, and never waits: a refused lock is
        // no lock, and its file is closed again.
        std::optional<FileLock> lock = FileLock::tryExclusive(url_);
        if (!lock)
            return Acquisition::busy();
        OwnedFile::claim(lock->descriptor(), url_);
        held_.emplace(std::move(*lock));
        return Acquisition::acquired();
    } catch (const FileError& error) {
        return Acquisition::failed(error.code());
    }
}

bool RunLock::tryAcquire() {
    return acquire() == Acquisition::acquired();
}

void RunLock::release() {
    std::lock_guard guard(guard_);
    // FileLock's destructor unlocks and closes, ignoring both results.
    held_.reset();
}

int32_t RunLock::descriptor() const {
    std::lock_guard guard(guard_);
    return held_ ? held_->descriptor() : -1;
}

std::ostream& operator<<(std::ostream& out, const RunLock::Acquisition& acquisition) {
    switch (acquisition.kind) {
        case RunLock::Acquisition::Kind::failed:
            return out << "failed(" << acquisition.code << ")";
        case RunLock::Acquisition::Kind::acquired:
            return out << "acquired";
        case RunLock::Acquisition::Kind::busy:
            return out << "busy";
    }
    return out;
}

std::string RunLockError::plainText() const {
    return Strings::Health::lockFailed(code_);
}

}  // namespace quorvel
