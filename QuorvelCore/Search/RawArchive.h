#pragma once
// The raw answers of the stores' search endpoints, kept on disk so that a past day can be read again
// when a parser changes and a measurement can be traced to the answer it was read from.
//
// Layout below the root, nothing else (no index, no manifest):
//     <day yyyy-MM-dd>/<store: ios|ipad|mac|android>/<country: two letters a-z>/<key: 16 hex>.gz
// Each file is one gzip stream of the answer bytes exactly as the store sent them. An answer is named
// by its rawRef, that path relative to the root with "/" between the levels.
//
// One archive is shared by a whole process. Writes go to their own file under a random key and are
// atomic, so concurrent writers never meet and a reader sees no file or the whole one. prune takes no
// lock: it only removes days older than the week being written.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/DiskSpace.h"
#include "QuorvelCore/Base/Gzip.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel {

class RawArchive {
  public:
    // The size the archive may reach before old days go early.
    static constexpr int64_t maxBytes = 2'000'000'000;
    // Free disk space below which old days go early.
    static constexpr int64_t minimumFreeSpace = 2'000'000'000;
    // The newest days, today included, that never go early.
    static constexpr int64_t minimumDays = 7;

    // Answers that keep could not write since the last takeFailures.
    struct Failures {
        int64_t count = 0;
        std::string why;  // the short text of the latest failure
        bool operator==(const Failures&) const = default;
    };

    struct ListedDay {
        Day day;
        int64_t bytes = 0;  // the regular files below the day's folder
        bool operator==(const ListedDay&) const = default;
    };

    // Neither creates nor checks the root. diskSpace is asked for the root's free space when prune is
    // given no figure of its own.
    explicit RawArchive(std::filesystem::path root, DiskSpace::Probe diskSpace = DiskSpace::freeBytes);
    RawArchive(const RawArchive&) = delete;
    RawArchive& operator=(const RawArchive&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // A fresh file key: the first 8 bytes, in lower-case hex, of the SHA-256 of a random UUID and the
    // parts joined by "|". The same parts give a different key every time.
    static std::string key(std::initializer_list<std::string_view> parts);

    // Writes one answer, creating the folders it needs (owner-only), and answers its rawRef. The
    // country is lower-cased; a country that is not then two letters a-z, or a key that is not 16
    // lower-case hex digits, is refused with FileError (EINVAL) before anything is written. A folder
    // of the answer that is a link (FileError ELOOP) or another user's (DataFolderError) is refused.
    // Throws FileError for the file system and ArchiveError for compression.
    std::string store(std::string_view data, const Day& day, Store storeKind, std::string_view country,
                      std::string_view key);

    // The same write; on failure it counts the failure, keeps its short text and answers nothing.
    std::optional<std::string> keep(std::string_view data, const Day& day, Store storeKind,
                                    std::string_view country, std::string_view key);

    // The failures counted since the previous call, or nothing when there were none; starts a new count.
    std::optional<Failures> takeFailures();

    // The answer stored under a rawRef. A reference that is not of the layout's form (which also keeps
    // it inside the root) is refused with FileError (EINVAL) and no file is opened. A missing or
    // unreadable file throws FileError; a link on the way FileError (ELOOP); a file or folder of
    // another user DataFolderError; a damaged or truncated file ArchiveError with zlib's code.
    std::string load(std::string_view rawRef) const;

    // The day folders and the size of each, oldest first; names that are not real days are ignored.
    // Throws FileError when the root cannot be listed (also when it does not exist).
    std::vector<ListedDay> listedDays() const;

    // The total size of the regular files below a folder, leaving out the temporaries of unfinished
    // writes; unreadable items are skipped, and a folder that cannot be walked gives 0.
    static int64_t size(const std::filesystem::path& folder);

    // Removes every day before today minus keepDays; then, oldest first, days before the newest
    // minimumDays while the remaining days hold more than maxBytes or the disk has less than
    // minimumFreeSpace free (freeSpace, else the root's disk; no figure means only maxBytes counts),
    // logging each early removal. Nothing to do without a root. The first failed listing or removal
    // is thrown; days removed before it stay removed.
    void prune(const Day& today, int64_t keepDays, int64_t maxBytes,
               const std::function<std::optional<int64_t>()>& freeSpace = {});

    // The stored form: one gzip stream, and back (gzip or zlib accepted). Throw ArchiveError.
    static std::string gzip(std::string_view data);
    static std::string gunzip(std::string_view data);

  private:
    std::filesystem::path root_;
    DiskSpace::Probe diskSpace_;
    std::mutex failuresLock_;
    Failures failures_;
};

}  // namespace quorvel
