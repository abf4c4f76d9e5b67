#pragma once
// One access's hold on the shared preferences file (Linux::withPreferences and the calls over it):
// the lock beside it, and the file as it reads once no other program is in the middle of replacing it.
//
// Neither wait is without end. The lock is waited for a few seconds at most: past that (a process
// stopped while it held it, a hung network home) the access goes on unguarded, as it does when the
// lock file cannot be opened, and says so in the log once. A file found missing while a name in its
// folder came or went lately, or cut (a file of no bytes is cut: the programs never write one) while
// it was written lately, is read again for a few seconds at most; a time ahead of the clock (the
// clock set back since) is not "lately".
//
// A missing file is a new user's only while nothing shows that one was there: this process read it
// whole or wrote it, the folder changed after the lock file was made and after every name it holds
// (a name went), or this process was told the user is not new (wasThere). Such a file is gone.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

class PreferencesFile {
  public:
    using Texts = std::map<std::string, std::string>;

    // What the file holds: its members whose values are texts, for the readers, and its other
    // members, kept as they are so that a hand-written `false` or a value of a newer version survives
    // every change.
    struct Contents {
        Texts texts;
        JSON others = JSON::object();
        // The sending switches the file gives twice or more with different values, or that a list of
        // the reset ones given so names: which one the user meant cannot be told.
        std::vector<std::string_view> conflicting{};
    };

    // The clocks and the pause of every wait: the system's, unless a test puts in its own. `now`
    // dates the files, `elapsed` bounds the waits and `pause` is the wait between two tries.
    struct Clock {
        std::function<std::chrono::system_clock::time_point()> now;
        std::function<std::chrono::steady_clock::time_point()> elapsed;
        std::function<void(std::chrono::milliseconds)> pause;
    };
    // Returns the clock it replaces; an empty one is the system's.
    static Clock replaceClock(Clock clock);

    // The longest an access waits for the lock, and for the file to settle.
    static constexpr std::chrono::seconds lockWait{3};
    static constexpr std::chrono::seconds settleLimit{3};
    // Once the lock was held past lockWait, the later accesses wait this long for it, until one takes
    // it: a holder that is stopped does not let go between two reads.
    static constexpr std::chrono::milliseconds stuckLockWait{100};
    // How far apart the file times of one change may be: two steps of the kernel's coarse clock, which
    // dates a file made, while its folder may take a finer time. A name went from the folder after the
    // lock file was made only when the folder changed later than that by more.
    static std::chrono::nanoseconds oneMoment();

    // Takes the lock on "<file>.lock", then reads the file settled. The folder is not made here.
    explicit PreferencesFile(std::filesystem::path file);

    const std::filesystem::path& path() const { return file_; }
    const std::filesystem::path& lockFile() const { return lockFile_; }
    const Files::FileRead& read() const { return read_; }
    // The file's contents when it read as a JSON object.
    const std::optional<Contents>& contents() const { return contents_; }
    // There and not a JSON object (cut, or not JSON at all).
    bool cut() const { return read_.outcome == Files::FileRead::Outcome::read && !contents_; }
    // Missing where one was there (above).
    bool gone() const { return gone_; }
    // The access holds the lock. Without it, another program may be changing the file meanwhile: a
    // sending switch read so is not the user's consent.
    bool guarded() const { return lock_.has_value(); }

    // Notes that this process wrote the file whole.
    void wrote() const;
    // Tells this process that the file was there before, though it may be missing now.
    static void wasThere(const std::filesystem::path& file);

    // A list of keys as the file keeps it (the names joined by ","), read and written.
    static std::vector<std::string> listed(std::string_view list);
    static std::string joinedList(const std::vector<std::string>& keys);
    // The keys the list under `listKey` names.
    static std::vector<std::string> namedIn(const Texts& preferences, std::string_view listKey);
    // Adds the keys to those the list names, each once.
    static void nameIn(Texts& preferences, std::string_view listKey, const std::vector<std::string>& keys);
    // Takes the key off the list, and the list away when that leaves it empty.
    static void unname(Texts& preferences, std::string_view listKey, std::string_view key);

    // What a damaged file still shows: each name written as `"name":`, with its text when every
    // `"name":"value"` of that name is a whole string that reads and they are all the same; nothing when
    // two differ or one does not read (cut off, an escape that spells nothing, no text at all).
    static std::map<std::string, std::optional<std::string>> shownIn(std::string_view text);

  private:
    void takeLock();
    void readSettled();

    std::filesystem::path file_;
    std::filesystem::path lockFile_;
    std::optional<FileLock> lock_;
    Files::FileRead read_;
    std::optional<Contents> contents_;
    bool gone_ = false;
};

}  // namespace quorvel
