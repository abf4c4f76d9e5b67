#include "QuorvelCore/Base/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "QuorvelCore/Base/Random.h"

namespace quorvel {

namespace {

std::string fileErrorText(std::string_view operation, const std::filesystem::path& path, int code) {
    if (code == FileError::notAFile)
        return Files::notAFile(path);
    return fmt::format("{} {}: {}", operation, path.string(), std::generic_category().message(code));
}

}  // namespace

FileError::FileError(std::string_view operation, std::filesystem::path path, int code)
    : Error(fileErrorText(operation, path, code)), path_(std::move(path)), code_(code) {}

namespace Files {

std::string notAFile(const std::filesystem::path& path) {
    return fmt::format("{} isn't used: it is not a file", path.string());
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

namespace {

bool isFolder(const std::filesystem::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Makes one folder whose parent exists; true when it is there afterwards, whoever made it.
bool makeFolder(const std::filesystem::path& folder) {
    if (::mkdir(folder.c_str(), 0700) == 0) {
        // The mask may have taken owner bits away; a folder of ours is exactly 0700. Set on the folder
        // opened, never through a link put at its name meanwhile.
        if (const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW); fd >= 0) {
            ::fchmod(fd, 0700);
            ::close(fd);
        }
        return true;
    }
    if (errno != EEXIST)
        return false;
    if (isFolder(folder))
        return true;
    errno = ENOTDIR;
    return false;
}

// Temporaries older than this were left by a writer that was killed: no write takes an hour.
constexpr time_t staleAfter = 3600;

// The mkostemp template of a temporary for the file: its whole name must stay within NAME_MAX, so a long
// file name is cut (at the start of a character) in the temporary's name alone.
std::string temporaryTemplate(const std::string& name) {
    constexpr std::string_view letters = "XXXXXX";
    constexpr size_t room = NAME_MAX - 1 - temporaryMark.size() - letters.size();
    size_t kept = std::min(name.size(), room);
    while (kept > 0 && kept < name.size() && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80)
        --kept;
    std::string made = ".";
    made.append(name, 0, kept);
    made += temporaryMark;
    made += letters;
    return made;
}

// Removes the stale temporaries of atomic writes in the folder: only regular files of this user with a
// temporary's name (the mark in it). The programs' own folders are swept the first time this process
// writes there. A folder the user chose is swept at every save: a temporary that was not yet an hour old
// at the server's first save there is stale at a later one.
void sweepTemporaries(const std::filesystem::path& folder, int open, Folder whose) {
    if (whose == Folder::own) {
        static std::mutex lock;
        static std::set<std::string> swept;
        std::lock_guard guard(lock);
        if (!swept.insert(folder.string()).second)
            return;
    }
    const int folderFd = ::openat(open, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return;
    DIR* entries = ::fdopendir(folderFd);
    if (entries == nullptr) {
        ::close(folderFd);
        return;
    }
    const time_t cutoff = std::time(nullptr) - staleAfter;
    while (const dirent* entry = ::readdir(entries)) {
        if (!isTemporaryName(entry->d_name))
            continue;
        struct stat status {};
        if (::fstatat(folderFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && status.st_mtime < cutoff)
            ::unlinkat(folderFd, entry->d_name, 0);
    }
    ::closedir(entries);
}

// What is at a name an open found no entry for (ENOENT), looked at once. Missing: no entry at the
// name, and the nearest folder above it that is there is a folder. Made since: another program made
// something there after the open (a link leading somewhere counts). Leads nowhere: a link to nothing,
// at the name or at a folder above it (a dotfiles folder or a disk not mounted yet), which hides a
// file that may well be there.
enum class Unopened { missing, madeSince, leadsNowhere };

Unopened unopened(const std::filesystem::path& file) {
    struct stat status {};
    if (::lstat(file.c_str(), &status) == 0)
        return !S_ISLNK(status.st_mode) || ::stat(file.c_str(), &status) == 0 ? Unopened::madeSince
                                                                              : Unopened::leadsNowhere;
    for (std::filesystem::path folder = file.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        if (::lstat(folder.c_str(), &status) == 0)
            return ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) ? Unopened::missing
                                                                                   : Unopened::leadsNowhere;
        if (folder == folder.parent_path())
            break;
    }
    return Unopened::missing;
}

}  // namespace

bool isTemporaryName(std::string_view name) {
    // "." + the file's name + the mark + the six letters or digits mkostemp puts in.
    constexpr size_t letters = 6;
    constexpr size_t suffix = temporaryMark.size() + letters;
    if (name.size() < 1 + suffix || name.front() != '.' ||
        name.substr(name.size() - suffix, temporaryMark.size()) != temporaryMark)
        return false;
    for (const char c : name.substr(name.size() - letters)) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

FileRead read(const std::filesystem::path& file, std::optional<size_t> limit) {
    // Non-blocking, so that opening a FIFO never waits for a writer; it is refused just below.
    int fd = -1;
    for (int tries = 1;; ++tries) {
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0)
            break;
        const int error = errno;
        const Unopened found = error == ENOENT ? unopened(file) : Unopened::leadsNowhere;
        // A file another program made between the open that found none and the look at its name is
        // opened again; one it keeps removing and making anew was not there at any of those opens.
        if (found == Unopened::madeSince && tries < 4)
            continue;
        if (found != Unopened::leadsNowhere)
            return {FileRead::Outcome::missing, {}, error};
        return {FileRead::Outcome::unreadable, {}, error};
    }
    struct stat status {};
    const int error = ::fstat(fd, &status) != 0 ? errno : S_ISREG(status.st_mode) ? 0 : FileError::notAFile;
    if (error != 0) {
        ::close(fd);
        return {FileRead::Outcome::unreadable, {}, error};
    }
    const size_t most = limit.value_or(SIZE_MAX);
    if (static_cast<uintmax_t>(status.st_size) > most) {
        ::close(fd);
        return {FileRead::Outcome::unreadable, {}, EFBIG};
    }
    FileRead read{FileRead::Outcome::read, {}, 0};
    // Room for the whole file at once: grown by doubling, a large file would take up to twice its size.
    if (status.st_size > 0)
        read.contents.reserve(static_cast<size_t>(status.st_size) + 1);
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            read = {FileRead::Outcome::unreadable, {}, errno};
            break;
        }
        if (got == 0)
            break;
        // The file grew past the limit after it was measured.
        if (static_cast<size_t>(got) > most - read.contents.size()) {
            read = {FileRead::Outcome::unreadable, {}, EFBIG};
            break;
        }
        read.contents.append(chunk, static_cast<size_t>(got));
    }
    ::close(fd);
    return read;
}

void useOwnerOnlyMask() {
    ::umask(077);
}

namespace {

// The file a write at the name replaces: the name itself, or what a link there leads to, so that the
// link stays. Throws FileError when the link leads nowhere (nor loops): replacing it would lose it.
std::filesystem::path replacedBy(const std::filesystem::path& file, std::optional<struct stat>& replaced) {
    struct stat named {};
    if (::lstat(file.c_str(), &named) != 0)
        return file;
    if (!S_ISLNK(named.st_mode)) {
        if (S_ISREG(named.st_mode))
            replaced = named;
        return file;
    }
    char* resolved = ::realpath(file.c_str(), nullptr);
    if (resolved == nullptr)
        throw FileError("follow the link", file, errno);
    std::filesystem::path target(resolved);
    std::free(resolved);
    struct stat status {};
    if (::stat(target.c_str(), &status) != 0)
        throw FileError("follow the link", file, errno);
    if (!S_ISREG(status.st_mode))
        throw FileError("write", file, FileError::notAFile);
    replaced = status;
    return target;
}

}  // namespace

namespace {

// The name of a new temporary for the file: "." + its name + the mark + six letters or digits.
std::string temporaryName(const std::string& name) {
    constexpr std::string_view alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string made = temporaryTemplate(name);
    const std::string random = Random::bytes(6);
    for (size_t i = 0; i < 6; ++i)
        made[made.size() - 6 + i] = alphabet[static_cast<unsigned char>(random[i]) % alphabet.size()];
    return made;
}

int openFolder(const std::filesystem::path& folder) {
    return ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// What an open folder's name reads as in calls that take a path: the link the system keeps for the
// descriptor, which leads to that very folder whatever was renamed meanwhile.
std::string throughDescriptor(int folder, const std::string& name) {
    return fmt::format("/proc/self/fd/{}/{}", folder, name);
}

constexpr std::string_view accessListName = "system.posix_acl_access";
constexpr std::string_view userPrefix = "user.";

// The names of the file's extended attributes, without following a link; none where the file
// system keeps none. Empty optional when they cannot be listed.
std::optional<std::vector<std::string>> attributeNames(const std::string& path) {
    for (;;) {
        const ssize_t size = ::llistxattr(path.c_str(), nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? std::optional(std::vector<std::string>{}) : std::nullopt;
        std::string list(static_cast<size_t>(size), '\0');
        const ssize_t got = ::llistxattr(path.c_str(), list.data(), list.size());
        if (got < 0 && errno == ERANGE)
            continue;  // grown meanwhile
        if (got < 0)
            return std::nullopt;
        std::vector<std::string> names;
        for (size_t at = 0; at < static_cast<size_t>(got);) {
            const size_t end = list.find('\0', at);
            names.push_back(list.substr(at, end - at));
            at = end == std::string::npos ? list.size() : end + 1;
        }
        return names;
    }
}

std::optional<std::string> attribute(const std::string& path, const std::string& name) {
    for (;;) {
        const ssize_t size = ::lgetxattr(path.c_str(), name.c_str(), nullptr, 0);
        if (size < 0)
            return std::nullopt;
        std::string value(static_cast<size_t>(size), '\0');
        const ssize_t got = ::lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0)
            return std::nullopt;
        value.resize(static_cast<size_t>(got));
        return value;
    }
}

// The access list and the user attributes of the file replaced, read to be given to the new one.
struct Attributes {
    std::vector<std::pair<std::string, std::string>> user;
    std::optional<std::string> accessList;
    bool complete = true;  // every one could be read
};

Attributes attributesOf(const std::string& path) {
    Attributes found;
    const std::optional<std::vector<std::string>> names = attributeNames(path);
    if (!names) {
        found.complete = false;
        return found;
    }
    for (const std::string& name : *names) {
        const bool user = name.starts_with(userPrefix);
        if (!user && name != accessListName)
            continue;
        std::optional<std::string> value = attribute(path, name);
        if (!value)
            found.complete = false;
        else if (user)
            found.user.emplace_back(name, std::move(*value));
        else
            found.accessList = std::move(value);
    }
    return found;
}

bool setAttribute(int fd, std::string_view name, const std::string& value) {
    return ::fsetxattr(fd, std::string(name).c_str(), value.data(), value.size(), 0) == 0;
}

}  // namespace

AtomicFile::AtomicFile(const std::filesystem::path& file, Folder folder) : file_(file) {
    if (!file.has_filename())
        throw FileError("write", file, EISDIR);
    std::optional<struct stat> replaced;
    const std::filesystem::path target = replacedBy(file, replaced);
    // A user's file keeps its owner: a rename over another user's file would hand it to this one.
    if (folder == Folder::users && replaced && replaced->st_uid != ::geteuid())
        throw FileError("replace another user's file", file, EPERM);
    const std::filesystem::path where = target.has_parent_path() ? target.parent_path() : ".";
    folder_ = openFolder(where);
    if (folder_ < 0)
        throw FileError("create a temporary file for", file, errno);
    name_ = target.filename().string();
    sweepTemporaries(where, folder_, folder);
    create(folder, replaced);
}

AtomicFile::AtomicFile(const std::filesystem::path& file, const FolderEntry& entry)
    : file_(file), name_(entry.name) {
    folder_ = ::fcntl(entry.folder, F_DUPFD_CLOEXEC, 0);
    if (folder_ < 0)
        throw FileError("create a temporary file for", file, errno);
    std::optional<struct stat> replaced;
    struct stat status {};
    if (::fstatat(folder_, name_.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode))
        replaced = status;
    if (replaced && replaced->st_uid != ::geteuid()) {
        ::close(folder_);
        throw FileError("replace another user's file", file, EPERM);
    }
    sweepTemporaries({}, folder_, Folder::users);
    create(Folder::users, replaced);
}

void AtomicFile::create(Folder folder, const std::optional<struct stat>& replaced) {
    auto fail = [this](std::string_view operation, int code) {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
            ::unlinkat(folder_, temporary_.c_str(), 0);
        }
        ::close(folder_);
        folder_ = -1;
        throw FileError(operation, file_, code);
    };
    // A hidden name beside the file, so the rename stays within one file system.
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temporary_ = temporaryName(name_);
        fd_ = ::openat(folder_, temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ < 0 && (errno != EEXIST || attempt == 100))
            fail("create a temporary file for", errno);
    }
    // The programs' own files, and a new file of the user's, are owner-only. A file of the user's that
    // is replaced keeps its mode and, where the user may give it, its group; a group it cannot keep
    // gets no access, since the file's group would be another one. It keeps its user attributes and
    // its access list too, set while the temporary is still the user's to write (the list sets the
    // group's bits from its mask, as the file had them); a group that could not be kept takes no list,
    // whose entry for the file's group would then give another group access.
    mode_t mode = 0600;
    Attributes attributes;
    bool groupKept = true;
    if (folder == Folder::users && replaced) {
        mode = replaced->st_mode & 0777;
        if (::fchown(fd_, static_cast<uid_t>(-1), replaced->st_gid) != 0) {
            mode &= ~mode_t(070);
            groupKept = false;
        }
        attributes = attributesOf(throughDescriptor(folder_, name_));
        keptAccess_ = attributes.complete;
        for (const auto& [name, value] : attributes.user)
            keptAccess_ = setAttribute(fd_, name, value) && keptAccess_;
    }
    if (::fchmod(fd_, mode) != 0)
        fail("set the mode of the temporary file for", errno);
    if (attributes.accessList)
        keptAccess_ = groupKept && setAttribute(fd_, accessListName, *attributes.accessList) && keptAccess_;
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0)
        ::close(fd_);
    if (!committed_ && folder_ >= 0)
        ::unlinkat(folder_, temporary_.c_str(), 0);
    if (folder_ >= 0)
        ::close(folder_);
}

void AtomicFile::append(std::string_view bytes) {
    constexpr size_t chunk = 1 << 20;
    if (buffer_.size() + bytes.size() < chunk) {
        buffer_ += bytes;
        return;
    }
    flush();
    if (!writeAll(fd_, bytes))
        throw FileError("write the temporary file for", file_, errno);
}

void AtomicFile::flush() {
    if (!writeAll(fd_, buffer_))
        throw FileError("write the temporary file for", file_, errno);
    buffer_.clear();
}

void AtomicFile::commit() {
    auto fail = [this](std::string_view operation) { throw FileError(operation, file_, errno); };
    flush();
    if (::fsync(fd_) != 0)
        fail("flush the temporary file for");
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0 && errno != EINTR)
        fail("close the temporary file for");
    if (::renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) != 0)
        fail("rename onto");
    committed_ = true;

    // The rename is durable only once the folder is on disk too. File systems that cannot flush a folder
    // answer EINVAL: nothing more can be done there.
    const int folderFd = ::openat(folder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        fail("open the folder of");
    const int synced = ::fsync(folderFd);
    const int syncErrno = errno;
    ::close(folderFd);
    if (synced != 0 && syncErrno != EINVAL)
        throw FileError("flush the folder of", file_, syncErrno);
}

void writeAtomically(const std::filesystem::path& file, std::string_view contents, Folder folder) {
    AtomicFile out(file, folder);
    out.append(contents);
    out.commit();
}

void createOwnerOnlyFolder(const std::filesystem::path& folder) {
    if (folder.empty())
        throw FileError("create the folder", folder, ENOENT);
    // "a/b/" names the folder "a/b".
    std::filesystem::path target = folder;
    while (!target.has_filename() && target.has_parent_path() && target.parent_path() != target) {
        target = target.parent_path();
    }
    if (makeFolder(target))
        return;
    if (errno == ENOENT && target.has_parent_path() && target.parent_path() != target) {
        createOwnerOnlyFolder(target.parent_path());
        if (makeFolder(target))
            return;
    }
    throw FileError("create the folder", folder, errno);
}

}  // namespace Files

namespace {

int openLockFile(const std::filesystem::path& file) {
    // A link planted at the lock's name would make us create or lock another file.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throw FileError("open the lock file", file, errno);
    return fd;
}

}  // namespace

FileLock FileLock::opened(const std::filesystem::path& file) {
    return FileLock(openLockFile(file));
}

bool FileLock::tryOn(const std::filesystem::path& file) const {
    // A non-blocking lock is interrupted only by a signal that came at that instant: one retry
    // settles it, and a second interruption is a failure rather than a loop without end.
    for (int attempt = 0; ::flock(fd_, LOCK_EX | LOCK_NB) != 0; ++attempt) {
        if (errno == EINTR && attempt == 0)
            continue;
        if (errno == EWOULDBLOCK)
            return false;
        throw FileError("lock", file, errno);
    }
    return true;
}

std::optional<FileLock> FileLock::tryExclusive(const std::filesystem::path& file) {
    FileLock lock(openLockFile(file));
    if (!lock.tryOn(file))
        return std::nullopt;
    return lock;
}

FileLock FileLock::exclusive(const std::filesystem::path& file) {
    FileLock lock(openLockFile(file));
    while (::flock(lock.fd_, LOCK_EX) != 0) {
        if (errno != EINTR)
            throw FileError("lock", file, errno);
    }
    return lock;
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FileLock::~FileLock() {
    release();
}

void FileLock::release() noexcept {
    if (fd_ < 0)
        return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace quorvel
