#include "QuorvelCore/Base/FileStamps.h"

#include <sys/stat.h>

#include <cerrno>
#include <new>
#include <utility>

namespace quorvel {

namespace {

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

bool FileStamps::Stamp::operator==(const Stamp& other) const {
    return error == other.error && device == other.device && inode == other.inode && size == other.size &&
           sameTime(modified, other.modified) && sameTime(changed, other.changed);
}

FileStamps::FileStamps(std::vector<std::filesystem::path> files) : files_(std::move(files)) {}

std::vector<FileStamps::Stamp> FileStamps::current() const {
    std::vector<Stamp> stamps;
    stamps.reserve(files_.size());
    for (const std::filesystem::path& file : files_) {
        struct stat info {};
        Stamp stamp;
        if (::stat(file.c_str(), &info) != 0) {
            stamp.error = errno;
        } else {
            stamp.device = info.st_dev;
            stamp.inode = info.st_ino;
            stamp.size = info.st_size;
            stamp.modified = info.st_mtim;
            stamp.changed = info.st_ctim;
        }
        stamps.push_back(stamp);
    }
    return stamps;
}

bool FileStamps::moved() {
    const std::lock_guard writes(writing_);
    const std::lock_guard guard(state_);
    std::vector<Stamp> now = current();
    const bool moved = !last_ || *last_ != now;
    last_ = std::move(now);
    return moved;
}

void FileStamps::mark() {
    // Stamped under the lock, so that a write's end either comes after and moves what this saw, or
    // came before and this sees what it left.
    const std::lock_guard guard(state_);
    last_ = current();
}

void FileStamps::took(const std::vector<Stamp>& before) noexcept {
    const std::lock_guard guard(state_);
    if (!last_)
        return;  // the first ask answers true whatever was written
    try {
        const std::vector<Stamp> now = current();
        for (size_t i = 0; i < now.size(); ++i)
            if ((*last_)[i] == before[i])
                (*last_)[i] = now[i];
    } catch (const std::bad_alloc&) {
        // Unmoved, the next ask counts the own write as a change: one refresh too many.
    }
}

}  // namespace quorvel
