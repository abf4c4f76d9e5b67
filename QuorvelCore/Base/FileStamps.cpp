#include "QuorvelCore/Base/FileStamps.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <string>
#include <system_error>
#include <utility>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Base/SHA256.h"

namespace quorvel {

namespace {

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// What a reader of the regular file finds: its bytes, or why they do not read.
std::string fileContent(const std::filesystem::path& file) {
    const Files::FileRead found = Files::read(file, Files::smallFileLimit);
    return found.wasRead() ? "read:" + found.contents : "unread:" + std::to_string(found.error);
}

// A folder's entries in name order, each with its mode and, for a file, its content.
std::string folderContent(const std::filesystem::path& folder) {
    std::vector<std::string> entries;
    std::error_code error;
    for (std::filesystem::directory_iterator at(folder, error), end; !error && at != end;
         at.increment(error)) {
        const std::filesystem::path& entry = at->path();
        struct stat info {};
        std::string described = entry.filename().string();
        described.push_back('\0');
        if (::stat(entry.c_str(), &info) != 0) {
            described += "error:" + std::to_string(errno);
        } else {
            described += std::to_string(info.st_mode) + ":" + std::to_string(info.st_uid) + ":";
            if (S_ISREG(info.st_mode))
                described += fileContent(entry);
        }
        entries.push_back(std::move(described));
    }
    if (error)
        return "unlisted:" + std::to_string(error.value());
    std::sort(entries.begin(), entries.end());
    std::string all;
    for (const std::string& entry : entries) {
        all += std::to_string(entry.size()) + ":";
        all += entry;
    }
    return all;
}

// A digest libcrypto could not make leaves the file told by its stat alone.
std::optional<SHA256::Digest> digestOf(const std::string& content) {
    try {
        return SHA256::digest(content);
    } catch (const Error& error) {
        Log::line(std::string("A watched file\u2019s content could not be compared: ") + error.what());
        return std::nullopt;
    }
}

}  // namespace

bool FileStamps::Stamp::operator==(const Stamp& other) const {
    if (!content || !other.content)
        return untouchedSince(other);
    return error == other.error && mode == other.mode && owner == other.owner && size == other.size &&
           content == other.content;
}

bool FileStamps::Stamp::untouchedSince(const Stamp& other) const {
    return error == other.error && mode == other.mode && owner == other.owner && size == other.size &&
           device == other.device && inode == other.inode && sameTime(modified, other.modified) &&
           sameTime(changed, other.changed);
}

FileStamps::FileStamps(std::vector<std::filesystem::path> files) : files_(std::move(files)) {}

std::vector<FileStamps::Stamp> FileStamps::current(const std::optional<std::vector<Stamp>>& known) const {
    std::vector<Stamp> stamps;
    stamps.reserve(files_.size());
    for (size_t i = 0; i < files_.size(); ++i) {
        const std::filesystem::path& file = files_[i];
        struct stat info {};
        Stamp stamp;
        if (::stat(file.c_str(), &info) != 0) {
            stamp.error = errno;
        } else {
            stamp.mode = info.st_mode;
            stamp.owner = info.st_uid;
            stamp.size = info.st_size;
            stamp.device = info.st_dev;
            stamp.inode = info.st_ino;
            stamp.modified = info.st_mtim;
            stamp.changed = info.st_ctim;
        }
        if (known && i < known->size() && stamp.untouchedSince((*known)[i])) {
            stamp.content = (*known)[i].content;
        } else if (stamp.error == 0) {
            // A file too large to be one of ours is told by its stat alone: its content stays unread
            // and differs from every other.
            if (S_ISDIR(info.st_mode))
                stamp.content = digestOf(folderContent(file));
            else if (S_ISREG(info.st_mode) && static_cast<size_t>(info.st_size) <= Files::smallFileLimit)
                stamp.content = digestOf(fileContent(file));
        }
        stamps.push_back(std::move(stamp));
    }
    return stamps;
}

std::vector<FileStamps::Stamp> FileStamps::currentBeside() {
    std::optional<std::vector<Stamp>> known;
    {
        const std::lock_guard guard(state_);
        known = last_;
    }
    return current(known);
}

bool FileStamps::moved() {
    const std::lock_guard writes(writing_);
    const std::lock_guard guard(state_);
    std::vector<Stamp> now = current(last_);
    const bool moved = !last_ || *last_ != now;
    last_ = std::move(now);
    return moved;
}

void FileStamps::mark() {
    // Stamped under the lock, so that a write's end either comes after and moves what this saw, or
    // came before and this sees what it left.
    const std::lock_guard guard(state_);
    last_ = current(last_);
}

void FileStamps::took(const std::vector<Stamp>& before) noexcept {
    const std::lock_guard guard(state_);
    if (!last_)
        return;  // the first ask answers true whatever was written
    try {
        const std::vector<Stamp> now = current(last_);
        for (size_t i = 0; i < now.size(); ++i)
            if ((*last_)[i] == before[i])
                (*last_)[i] = now[i];
    } catch (const std::bad_alloc&) {
        // Unmoved, the next ask counts the own write as a change: one refresh too many.
    }
}

}  // namespace quorvel
