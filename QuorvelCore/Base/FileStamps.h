#pragma once
// Whether any of a few files changed since the last look, for what other programs write outside
// the database (the preferences, the secret store's folder, the agent's install note): one stat
// each, following links. What counts is what a reader finds there: whether the name holds a file,
// its mode, owner and bytes (for a folder, its entries' names, modes and bytes). A file rewritten
// with the same bytes (a program that writes its settings back unchanged, through a temporary file
// and a rename) has not changed. The bytes are read only when a stat shows another file, size or
// time than the last look's, and a file past Files::smallFileLimit counts by its stat alone. Safe
// from any thread.
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace quorvel {

class FileStamps {
  public:
    explicit FileStamps(std::vector<std::filesystem::path> files);

    // True at the first ask, and when a file appeared, went, or was written, replaced or renamed
    // into since the last ask or mark().
    bool moved();
    // Takes the files as they stand, so that the next ask answers true only for a later change. It
    // does not wait for an own write that runs (a write waits for the disk, and a mark comes first in
    // each refresh): that write is still not counted, whichever part of it the mark saw.
    void mark();
    // Runs the program's own write of some of the files and moves their stamps with it: a file that
    // stood as at the last ask or mark takes what the write left, so the next ask answers true only
    // for another program's change. A file that had already moved keeps its old stamp, and still
    // answers true. The stamps move also when the write throws, for what it wrote before failing.
    // An ask made while the write runs waits for it, so that it never sees the write half taken.
    template <typename Write>
    decltype(auto) ownWrite(Write&& write) {
        const OwnWrite taking(*this);
        return std::forward<Write>(write)();
    }

    const std::vector<std::filesystem::path>& files() const { return files_; }

  private:
    struct Stamp {
        // 0 when the stat succeeded; a file that cannot be looked at is told by its error.
        int error = 0;
        mode_t mode = 0;
        uid_t owner = 0;
        off_t size = 0;
        // What the name holds: the file's bytes, or the folder's entries; none until read.
        std::optional<std::array<uint8_t, 32>> content;
        // Where and when: the same file, untouched since, needs no read of its content.
        dev_t device = 0;
        ino_t inode = 0;
        timespec modified{};
        timespec changed{};
        // The same content, wherever and whenever it was written.
        bool operator==(const Stamp& other) const;
        bool untouchedSince(const Stamp& other) const;
    };
    // The files as they stand; a file untouched since `known` keeps its content unread.
    std::vector<Stamp> current(const std::optional<std::vector<Stamp>>& known) const;

    class OwnWrite {
      public:
        explicit OwnWrite(FileStamps& stamps)
            : stamps_(stamps), holding_(stamps.writing_), before_(stamps.currentBeside()) {}
        ~OwnWrite() { stamps_.took(before_); }
        OwnWrite(const OwnWrite&) = delete;
        OwnWrite& operator=(const OwnWrite&) = delete;

      private:
        FileStamps& stamps_;
        std::lock_guard<std::mutex> holding_;
        std::vector<Stamp> before_;
    };
    // current(), knowing the last stamps.
    std::vector<Stamp> currentBeside();
    // After an own write, with `writing_` held: each file whose last stamp is `before` takes its
    // stamp now.
    void took(const std::vector<Stamp>& before) noexcept;

    std::vector<std::filesystem::path> files_;
    // Held through an own write, and by an ask, which waits for it; a mark does not.
    std::mutex writing_;
    // Held while the last stamps are read or set; taken after `writing_`.
    std::mutex state_;
    std::optional<std::vector<Stamp>> last_;
};

}  // namespace quorvel
