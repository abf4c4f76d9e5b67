#pragma once
// Whether any of a few files changed since the last look, for what other programs write outside
// the database (the preferences, the secret store's folder, the agent's install note): one stat
// each, following links, comparing the file's identity, size and times. Safe from any thread.
#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

namespace quorvel {

class FileStamps {
  public:
    explicit FileStamps(std::vector<std::filesystem::path> files);

    // True at the first ask, and when a file appeared, went, or was written, replaced or renamed
    // into since the last ask or mark().
    bool moved();
    // Takes the files as they stand, so that the next ask answers true only for a later change.
    void mark();

    const std::vector<std::filesystem::path>& files() const { return files_; }

  private:
    struct Stamp {
        // 0 when the stat succeeded; a file that cannot be looked at is told by its error.
        int error = 0;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        timespec changed{};
        bool operator==(const Stamp& other) const;
    };
    std::vector<Stamp> current() const;

    std::vector<std::filesystem::path> files_;
    std::mutex lock_;
    std::optional<std::vector<Stamp>> last_;
};

}  // namespace quorvel
