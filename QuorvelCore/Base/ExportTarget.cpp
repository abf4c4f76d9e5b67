#include "QuorvelCore/Base/ExportTarget.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel {

namespace {

const char* detailOf(ExportTargetError::Kind kind) {
    switch (kind) {
        case ExportTargetError::Kind::relative:
            return "export path is not absolute: ";
        case ExportTargetError::Kind::parentNotFolder:
            return "export path is not in a folder: ";
        case ExportTargetError::Kind::notRegularFile:
            return "export path is not a regular file: ";
        case ExportTargetError::Kind::readOnly:
            return "export path is read-only: ";
        case ExportTargetError::Kind::otherOwner:
            return "export path belongs to another user: ";
        case ExportTargetError::Kind::programsOwn:
            return "export path is among the programs' own files: ";
        case ExportTargetError::Kind::othersLink:
            return "export path goes through another user's link: ";
    }
    return "export path: ";
}

bool same(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// What the target would touch: the folders its name lies in (as written, and once links are resolved)
// and the file already there, if any.
struct Touched {
    struct stat folder {};
    struct stat resolvedFolder {};
    std::optional<struct stat> file;
    // A file of one name lies in its resolved folder, so it is a place's only if that folder is: only a
    // file with other names (hard links) must be looked for among the places' files.
    bool filesMatter() const { return file && file->st_nlink > 1; }
    bool isFolder(const struct stat& status) const {
        return same(status, folder) || same(status, resolvedFolder);
    }
};

// Whether the place (a folder and everything in it, or one file) holds what the target would touch. The
// walk follows no link inside the place (what a link there points to is not the programs'), keeps one
// folder open at a time, and reads the status of files only when they may be the target.
bool holds(const std::filesystem::path& place, const Touched& touched) {
    struct stat status {};
    if (::stat(place.c_str(), &status) != 0)
        return false;
    if (!S_ISDIR(status.st_mode))
        return touched.file && same(status, *touched.file);
    if (touched.isFolder(status))
        return true;
    std::vector<std::filesystem::path> folders{place};
    while (!folders.empty()) {
        const std::filesystem::path folder = std::move(folders.back());
        folders.pop_back();
        const int fd =
            ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (folder == place ? 0 : O_NOFOLLOW));
        if (fd < 0)
            continue;
        DIR* entries = ::fdopendir(fd);
        if (entries == nullptr) {
            ::close(fd);
            continue;
        }
        bool found = false;
        while (const dirent* entry = ::readdir(entries)) {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            const bool unknown = entry->d_type == DT_UNKNOWN;
            if (!unknown && entry->d_type != DT_DIR && !(entry->d_type == DT_REG && touched.filesMatter()))
                continue;
            if (::fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISDIR(status.st_mode)) {
                found = touched.isFolder(status);
                folders.push_back(folder / name);
            } else if (S_ISREG(status.st_mode)) {
                found = touched.filesMatter() && same(status, *touched.file);
            }
            if (found)
                break;
        }
        ::closedir(entries);
        if (found)
            return true;
    }
    return false;
}

// A folder met on the way to the target, held open as a place to look names up in (O_PATH: a folder
// the user may only pass through opens too). Closed when the walk moves on.
class WalkedFolder {
  public:
    explicit WalkedFolder(int fd) : fd_(fd) {}
    WalkedFolder(const WalkedFolder&) = delete;
    WalkedFolder& operator=(const WalkedFolder&) = delete;
    ~WalkedFolder() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    void replace(int fd) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    int release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

int openWalked(int at, const char* name) {
    return ::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The names of a path or of a link's text, in order; "" and "." name nothing.
std::vector<std::string> namesOf(const std::string& text) {
    std::vector<std::string> names;
    size_t from = 0;
    while (from <= text.size()) {
        const size_t to = std::min(text.find('/', from), text.size());
        names.push_back(text.substr(from, to - from));
        from = to + 1;
    }
    return names;
}

// A link leads on only when it is the user's own or root's. Anyone else may name a file of the user's
// that they cannot write themselves, for the save to replace; the owner of the folder the link lies in
// is no better trusted: in a shared folder that is a colleague, not root.
bool mayFollow(const struct stat& link) {
    return link.st_uid == ::geteuid() || link.st_uid == 0;
}

// The links followed at most, as the kernel's own bound.
constexpr int mostLinks = 40;

struct Resolved {
    int folder = -1;  // the folder the target lies in, open; the caller closes it
    std::string name;
    std::optional<struct stat> file;
};

// Walks the absolute path one name at a time from the root, reading each link itself and following it
// only as mayFollow allows. Answers the folder the last name lies in and that name, and the file there
// if any; a link at the last name that leads to nothing is refused, as it would be replaced by a file.
Resolved resolve(const std::filesystem::path& path) {
    using Kind = ExportTargetError::Kind;
    WalkedFolder folder(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        throw ExportTargetError(Kind::parentNotFolder, path);
    std::vector<std::string> names = namesOf(path.string());
    std::vector<std::string> pending(names.rbegin(), names.rend());  // the next name last
    int links = 0;
    bool lastFromLink = false;  // the last name is a link's
    while (!pending.empty()) {
        const std::string name = std::move(pending.back());
        pending.pop_back();
        const bool last = pending.empty();
        if (name.empty() || name == "." || name == "..") {
            if (last)
                throw ExportTargetError(Kind::notRegularFile, path);
            if (name == ".." && folder.get() >= 0) {
                const int up = openWalked(folder.get(), "..");
                if (up < 0)
                    throw ExportTargetError(Kind::parentNotFolder, path);
                folder.replace(up);
            }
            continue;
        }
        struct stat status {};
        if (::fstatat(folder.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (!last)
                throw ExportTargetError(Kind::parentNotFolder, path);
            // Nothing there is a new file; a link to nothing, or a name we may not look at, is nothing
            // that could be replaced safely.
            if (errno != ENOENT || lastFromLink)
                throw ExportTargetError(Kind::notRegularFile, path);
            return Resolved{folder.release(), name, std::nullopt};
        }
        if (S_ISLNK(status.st_mode)) {
            if (!mayFollow(status))
                throw ExportTargetError(Kind::othersLink, path);
            char text[PATH_MAX];
            const ssize_t length = ::readlinkat(folder.get(), name.c_str(), text, sizeof text);
            if (length <= 0 || static_cast<size_t>(length) >= sizeof text || ++links > mostLinks)
                throw ExportTargetError(last ? Kind::notRegularFile : Kind::parentNotFolder, path);
            const std::string leads(text, static_cast<size_t>(length));
            if (leads.front() == '/') {
                folder.replace(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                if (folder.get() < 0)
                    throw ExportTargetError(Kind::parentNotFolder, path);
            }
            const std::vector<std::string> more = namesOf(leads);
            pending.insert(pending.end(), more.rbegin(), more.rend());
            lastFromLink = lastFromLink || last;
            continue;
        }
        if (last) {
            if (!S_ISREG(status.st_mode))
                throw ExportTargetError(Kind::notRegularFile, path);
            return Resolved{folder.release(), name, status};
        }
        if (!S_ISDIR(status.st_mode))
            throw ExportTargetError(Kind::parentNotFolder, path);
        const int inner = openWalked(folder.get(), name.c_str());
        if (inner < 0)
            throw ExportTargetError(Kind::parentNotFolder, path);
        folder.replace(inner);
    }
    throw ExportTargetError(Kind::notRegularFile, path);
}

}  // namespace

ExportTargetError::ExportTargetError(Kind kind, std::filesystem::path path)
    : Error(detailOf(kind) + path.string()), kind_(kind), path_(std::move(path)) {}

ExportTarget::ExportTarget(std::filesystem::path path, int folder, std::string name)
    : path_(std::move(path)), folder_(folder), name_(std::move(name)) {}

ExportTarget::ExportTarget(ExportTarget&& other) noexcept
    : path_(std::move(other.path_)),
      folder_(std::exchange(other.folder_, -1)),
      name_(std::move(other.name_)) {}

ExportTarget::~ExportTarget() {
    if (folder_ >= 0)
        ::close(folder_);
}

ExportTarget checkExportTarget(const std::filesystem::path& path,
                               std::span<const std::filesystem::path> own) {
    using Kind = ExportTargetError::Kind;
    if (!path.is_absolute())
        throw ExportTargetError(Kind::relative, path);
    if (!path.has_filename())
        throw ExportTargetError(Kind::notRegularFile, path);
    const Resolved resolved = resolve(path);
    ExportTarget target(path, resolved.folder, resolved.name);
    Touched touched;
    if (::fstat(resolved.folder, &touched.resolvedFolder) != 0)
        throw ExportTargetError(Kind::parentNotFolder, path);
    // The folder the name is written in counts too when a link there leads elsewhere.
    if (::stat(path.parent_path().c_str(), &touched.folder) != 0 || !S_ISDIR(touched.folder.st_mode))
        touched.folder = touched.resolvedFolder;
    touched.file = resolved.file;
    for (const std::filesystem::path& place : own) {
        if (holds(place, touched))
            throw ExportTargetError(Kind::programsOwn, path);
    }
    if (!touched.file)
        return target;
    // The rename that replaces the file would get past the mode the user gave it; and the file is
    // replaced in the folder it really lies in, which must take a new name.
    if ((touched.file->st_mode & 0222) == 0 ||
        ::faccessat(resolved.folder, resolved.name.c_str(), W_OK, 0) != 0 ||
        ::faccessat(resolved.folder, ".", W_OK, 0) != 0)
        throw ExportTargetError(Kind::readOnly, path);
    if (touched.file->st_uid != ::geteuid())
        throw ExportTargetError(Kind::otherOwner, path);
    return target;
}

}  // namespace quorvel
