#pragma once
// Owner-only files and folders, atomic replacement of small files, and file locks.
//
// Every program calls Files::useOwnerOnlyMask() first, so that whatever it creates is private to the user.
// Small files the programs share (the preferences, task files, secrets) are replaced whole with
// writeAtomically, and changed under a FileLock, so a reader never sees half a file and two writers never
// lose each other's change.
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/Error.h"

namespace quorvel {

// A failed file-system call: the errno it set and the path it was about.
class FileError : public Error {
  public:
    // The code of a name that holds something other than a file (a FIFO, a device, a socket, a
    // folder). Such a name is never read or changed: a FIFO would hold its reader up, a device may
    // never end, and a mode set on it would change it for everyone who uses it.
    static constexpr int notAFile = -1;

    // operation names the step that failed, such as "rename onto"; the text of notAFile is
    // "<path> isn't used: it is not a file".
    FileError(std::string_view operation, std::filesystem::path path, int code);
    int code() const { return code_; }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
    int code_;
};

namespace Files {

// What read says of a name that holds something other than a file.
std::string notAFile(const std::filesystem::path& path);

// A whole file read at once. Missing and unreadable are told apart, since only a missing file may be
// replaced without losing anything: a name that is there but leads to no file that reads (a link to
// nothing, or through a folder link to nothing, such as a disk not mounted yet; a FIFO, a device, a
// file past the limit) is unreadable, not missing.
struct FileRead {
    enum class Outcome { read, missing, unreadable };
    Outcome outcome = Outcome::missing;
    std::string contents;
    // The errno of a file that was not read: FileError::notAFile for a name that holds no file, EFBIG
    // for a file past the limit.
    int error = 0;

    bool wasRead() const { return outcome == Outcome::read; }
};

// The most a small file the programs share holds (the preferences, a secret, a note): a larger one
// is not theirs, and is not read whole into memory.
inline constexpr size_t smallFileLimit = 1 << 20;

// The file's bytes; unreadable (EFBIG) when it holds more than `limit`. The name is opened without
// blocking and read only when it is a regular file, so a FIFO or a device there never holds up or
// exhausts the reader. Never throws.
FileRead read(const std::filesystem::path& file, std::optional<size_t> limit = std::nullopt);

// Writes all the bytes to the descriptor, going on after a partial or interrupted write; false at the
// first failure, with errno saying why.
bool writeAll(int fd, std::string_view bytes);

// Sets the process's file-creation mask to 077.
void useOwnerOnlyMask();

// Whose folder a file is written in. A write also removes the temporaries a killed writer left in its
// folder (this user's regular files, named as isTemporaryName says, more than an hour old): in the
// programs' own folders at the first write of a process, in a folder the user chose (an export's) at
// every save. Only names with the mark are touched, so nothing of the user's is.
enum class Folder { own, users };

// Replaces the file's contents as one step: a reader sees the old contents or the new, never a mix, and
// after a crash the file holds one or the other. The contents go to a temporary file in the same folder
// (close-on-exec), which is flushed to disk, renamed over the file, and the folder flushed too. A symbolic
// link at the path is followed: the file it leads to is replaced and the link stays; one that leads
// nowhere, or to no regular file, is refused (FileError), never replaced. The programs' own files end
// with mode 0600 whatever they had before. In a folder the user chose, a new file is 0600 and a file
// replaced keeps its mode and its group (its group's access is dropped when the group cannot be kept);
// another user's file there is refused (EPERM), since the rename would make it this user's. On failure
// the temporary file is removed and FileError (with the file's path) is thrown.
void writeAtomically(const std::filesystem::path& file, std::string_view contents,
                     Folder folder = Folder::own);

// A name in a folder held open (a descriptor the caller keeps open for as long as it is used).
struct FolderEntry {
    int folder = -1;
    std::string name;
};

// A file written piece by piece that appears under its name only once complete: the pieces go to a
// temporary file beside it (as writeAtomically's), commit() flushes it to disk and renames it over the
// file. Without commit() the temporary file is removed, so a crash or a full disk leaves the file as it
// was. Throws FileError (with the file's path) like writeAtomically.
class AtomicFile {
  public:
    explicit AtomicFile(const std::filesystem::path& file, Folder folder = Folder::own);
    // A file of a folder the user chose, at the entry's name in the open folder: the temporary goes
    // there and is renamed onto that name, so a link put at any name of the path meanwhile is never
    // followed (one put at the name itself is replaced). `file` names it in errors. The file replaced
    // also gives the new one its access list and its user attributes (those named "user."), before
    // the rename; see keptAccess.
    AtomicFile(const std::filesystem::path& file, const FolderEntry& entry);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void append(std::string_view bytes);
    void commit();
    // False when the file replaced had an access list or user attributes that the new file could not
    // be given (an attribute the user may not read, a group that could not be kept); the file is
    // written all the same.
    bool keptAccess() const { return keptAccess_; }

  private:
    void create(Folder folder, const std::optional<struct stat>& replaced);
    void flush();

    std::filesystem::path file_;
    int folder_ = -1;        // the folder the file is replaced in, open
    std::string name_;       // the name replaced there: file_'s, or what a link at it leads to
    std::string temporary_;  // the temporary's name in that folder
    std::string buffer_;
    int fd_ = -1;
    bool committed_ = false;
    bool keptAccess_ = true;
};

// Whether a name is that of writeAtomically's temporaries: "." + the file's name (cut to fit) +
// temporaryMark + six letters or digits. The mark keeps them apart from any file a user or another
// program names (".bashrc.backup", ".env.sample").
inline constexpr std::string_view temporaryMark = ".keldra-tmp-";
bool isTemporaryName(std::string_view name);

// Creates the folder and its missing parents, each new one with mode 0700; an existing folder is left as
// it is. Throws FileError when a part of the path is not a folder or cannot be created.
void createOwnerOnlyFolder(const std::filesystem::path& folder);

}  // namespace Files

// An exclusive flock(2) on a lock file, held for the object's lifetime. The lock file is opened read-write
// and close-on-exec (so programs started meanwhile never hold it), created with mode 0600 when missing, and
// never deleted; a symbolic link at its name is refused (ELOOP), not followed. Two FileLocks on one file
// exclude each other even within one process, since each opens its own file description.
class FileLock {
  public:
    // The lock when no one else holds it, else nothing. Throws FileError when the file cannot be opened,
    // or cannot be locked (an interrupted attempt is tried once more, then fails with EINTR).
    static std::optional<FileLock> tryExclusive(const std::filesystem::path& file);
    // Waits as long as it takes for the lock. Throws FileError when the file cannot be opened.
    static FileLock exclusive(const std::filesystem::path& file);
    // The lock once no one else holds it, tried again each time `goOn` answers true (it is where the
    // caller pauses between tries); nothing once it answers false. Throws as tryExclusive.
    template <typename GoOn>
    static std::optional<FileLock> exclusiveWhile(const std::filesystem::path& file, GoOn&& goOn) {
        FileLock lock = opened(file);
        while (!lock.tryOn(file))
            if (!goOn())
                return std::nullopt;
        return lock;
    }

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    // Unlocks and closes the lock file.
    ~FileLock();

    // The open lock file; -1 after a move.
    int descriptor() const { return fd_; }

  private:
    explicit FileLock(int fd) : fd_(fd) {}
    // The lock file opened (made when missing), not locked yet.
    static FileLock opened(const std::filesystem::path& file);
    // One try for the lock on the open file: false while another holds it.
    bool tryOn(const std::filesystem::path& file) const;
    void release() noexcept;
    int fd_ = -1;
};

}  // namespace quorvel
