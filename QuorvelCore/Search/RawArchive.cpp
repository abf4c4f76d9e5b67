/*
 * Keeps raw store answers as gzip files in day, store and country folders below one root, and
 * prunes old days. `store` returns a reference relative to the root, which `load` checks for
 * exactly that shape before opening anything. `keep` wraps `store` for callers that must not fail
 * with it, collecting failures under a lock until `takeFailures` fetches them. `prune` works on
 * whole day folders, relying on `listedDays` for their sizes and their oldest-first order.
 */
#include "QuorvelCore/Search/RawArchive.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Base/OwnedFile.h"
#include "QuorvelCore/Base/Random.h"
#include "QuorvelCore/Base/SHA256.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Strings/Errors.h"

namespace quorvel {

namespace fs = std::filesystem;

namespace {

bool allOf(std::string_view text, bool (*accepted)(char)) {
    return std::all_of(text.begin(), text.end(), accepted);
}
bool isLowerLetter(char c) {
    return c >= 'a' && c <= 'z';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLowerHex(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f');
}

// Takes lower case only; `store` lowercases the country before asking, so "GB" is filed under
// "gb".
bool isCountry(std::string_view text) {
    return text.size() == 2 && allOf(text, isLowerLetter);
}
bool isKey(std::string_view text) {
    return text.size() == 16 && allOf(text, isLowerHex);
}

// Exactly a real day written "dddd-dd-dd" (the parser alone would also take signs).
bool isDayName(std::string_view text) {
    // The length is tested first, which keeps the fixed positions and substr calls within the
    // text.
    return text.size() == 10 && text[4] == '-' && text[7] == '-' && allOf(text.substr(0, 4), isDigit) &&
           allOf(text.substr(5, 2), isDigit) && allOf(text.substr(8, 2), isDigit) &&
           Day::parse(text).has_value();
}

// Each folder of "day/store/country" below the root that exists, and the file when `path` names one:
// the user's own and no link, so that no answer goes to or comes from a place someone else made.
void claimLevels(const fs::path& root, std::string_view path) {
    // For "a/b/c" this claims root/a, then root/a/b, then root/a/b/c. The root itself is not
    // claimed.
    fs::path level = root;
    for (size_t start = 0; start < path.size();) {
        const size_t slash = std::min(path.find('/', start), path.size());
        level /= std::string(path.substr(start, slash - start));
        OwnedFile::claimName(level);
        start = slash + 1;
    }
}

// day/store/country/key.gz and nothing else: no "..", no leading "/", no extra level.
bool isReference(std::string_view ref) {
    std::vector<std::string_view> levels;
    size_t start = 0;
    for (size_t slash; (slash = ref.find('/', start)) != std::string_view::npos; start = slash + 1) {
        levels.push_back(ref.substr(start, slash - start));
    }
    // The text after the last slash is a level too, so a trailing slash yields an empty fourth
    // level, refused below by its length. A leading slash yields an empty first level, which is no
    // day.
    levels.push_back(ref.substr(start));
    if (levels.size() != 4) {
        return false;
    }
    const std::string_view file = levels[3];
    // 19 is the 16 characters of the key plus the 3 of ".gz".
    return isDayName(levels[0]) && parseStore(levels[1]).has_value() && isCountry(levels[2]) &&
           file.size() == 19 && file.ends_with(".gz") && isKey(file.substr(0, 16));
}

// A real folder, not a link to one: links below the root are never followed or removed through.
bool isRealFolder(const fs::path& path) {
    std::error_code error;
    // On an error the type is not directory, so a path that cannot be examined counts as no
    // folder.
    return fs::symlink_status(path, error).type() == fs::file_type::directory;
}

}  // namespace

RawArchive::RawArchive(fs::path root, DiskSpace::Probe diskSpace)
    : root_(std::move(root)), diskSpace_(std::move(diskSpace)) {}

std::string RawArchive::key(std::initializer_list<std::string_view> parts) {
    // The random part makes every call's key different, even for equal parts. Repeated answers to
    // one search therefore get files of their own, and a key cannot be worked out again later: the
    // reference has to be kept.
    std::string joined = Random::uuid();
    for (std::string_view part : parts) {
        joined.push_back('|');
        joined.append(part);
    }
    return SHA256::hex(joined).substr(0, 16);
}

std::string RawArchive::store(std::string_view data, const Day& day, Store storeKind,
                              std::string_view country, std::string_view key) {
    // The country and the key become folder and file names: check them before they touch the disk.
    const std::string folderCountry = lowercased(country);
    if (!isCountry(folderCountry)) {
        throw FileError("store an answer under the country", fs::path(std::string(country)), EINVAL);
    }
    if (!isKey(key)) {
        throw FileError("store an answer under the key", fs::path(std::string(key)), EINVAL);
    }
    const std::string folder = day.string() + "/" + std::string(storedValue(storeKind)) + "/" + folderCountry;
    const std::string ref = folder + "/" + std::string(key) + ".gz";

    // Existing levels are claimed before anything is created or written below them; the other way
    // round, the answer could already have gone through a link.
    claimLevels(root_, folder);
    Files::createOwnerOnlyFolder(root_ / folder);
    // Written atomically, so a reader finds a whole file under this name or none.
    Files::writeAtomically(root_ / ref, gzip(data));
    return ref;
}

// Turns a failure into an empty result and a count, so a full disk does not cost the caller the
// answer it is holding. The lock is taken only after the writing, so threads do not wait for each
// other's disk work.
std::optional<std::string> RawArchive::keep(std::string_view data, const Day& day, Store storeKind,
                                            std::string_view country, std::string_view key) {
    std::string why;
    try {
        return store(data, day, storeKind, country, key);
    } catch (const std::exception& error) {
        logUnexpected("Raw archive: keeping an answer");
        why = Strings::Errors::plain(error);
    }
    std::lock_guard lock(failuresLock_);
    failures_.count += 1;
    // The count covers all failures since the last `takeFailures`, the reason only the latest.
    failures_.why = std::move(why);
    return std::nullopt;
}

std::optional<RawArchive::Failures> RawArchive::takeFailures() {
    std::lock_guard lock(failuresLock_);
    std::optional<Failures> taken;
    if (failures_.count > 0) {
        taken = failures_;
    }
    // Reset under the same lock as the copy, so a failure from another thread falls either into
    // this report or into the next one.
    failures_ = Failures{};
    return taken;
}

std::string RawArchive::load(std::string_view rawRef) const {
    if (!isReference(rawRef)) {
        throw FileError("open the raw answer", fs::path(std::string(rawRef)), EINVAL);
    }
    claimLevels(root_, rawRef);
    return gunzip(OwnedFile::read(root_ / rawRef));
}

std::vector<RawArchive::ListedDay> RawArchive::listedDays() const {
    std::error_code error;
    fs::directory_iterator entries(root_, error);
    if (error) {
        throw FileError("list", root_, error.value());
    }
    std::vector<ListedDay> days;
    // A failed increment turns the iterator into the end one, so the loop simply stops; the check
    // after it keeps a partial listing from passing as complete.
    for (const fs::directory_iterator end; entries != end; entries.increment(error)) {
        const fs::path& path = entries->path();
        const std::string name = path.filename().string();
        if (isDayName(name) && isRealFolder(path)) {
            days.push_back({*Day::parse(name), size(path)});
        }
    }
    if (error) {
        throw FileError("list", root_, error.value());
    }
    // Directory order is unspecified, and `prune` needs the oldest day first.
    std::sort(days.begin(), days.end(), [](const ListedDay& a, const ListedDay& b) { return a.day < b.day; });
    return days;
}

// Adds up the compressed sizes on disk. Unlike the listing, it tolerates errors: an unreadable
// folder counts 0 and an unreadable file is left out, so the total can be too low.
int64_t RawArchive::size(const fs::path& folder) {
    std::error_code error;
    fs::recursive_directory_iterator items(folder, fs::directory_options::skip_permission_denied, error);
    if (error) {
        return 0;
    }
    int64_t total = 0;
    for (const fs::recursive_directory_iterator end; items != end; items.increment(error)) {
        std::error_code itemError;
        // A temporary a killed write left is no answer; its writer sweeps it.
        if (items->symlink_status(itemError).type() != fs::file_type::regular || itemError ||
            Files::isTemporaryName(items->path().filename().string())) {
            continue;
        }
        const uintmax_t bytes = items->file_size(itemError);
        if (!itemError) {
            total += static_cast<int64_t>(bytes);
        }
    }
    return total;
}

void RawArchive::prune(const Day& today, int64_t keepDays, int64_t maxBytes,
                       const std::function<std::optional<int64_t>()>& freeSpace) {
    std::error_code error;
    // Before the first answer is stored there may be no root, which `listedDays` would report as
    // an error.
    if (!fs::exists(fs::symlink_status(root_, error))) {
        return;
    }
    auto remove = [](const fs::path& folder) {
        std::error_code removal;
        fs::remove_all(folder, removal);
        if (removal) {
            // A failed removal ends the pruning; days removed before it stay removed.
            throw FileError("remove", folder, removal.value());
        }
    };

    const Day cutoff = today.adding(-keepDays);
    std::vector<ListedDay> remaining;
    for (const ListedDay& listed : listedDays()) {
        // A day exactly keepDays old stays: with 30, the day 31 days back is the first to go. This
        // pass does not look at the protected days.
        if (listed.day < cutoff) {
            remove(root_ / listed.day.string());
        } else {
            remaining.push_back(listed);
        }
    }

    int64_t total = 0;
    for (const ListedDay& listed : remaining) {
        total += listed.bytes;
    }
    // Measured after the removals above, so the space they freed is counted. The caller's probe
    // goes before the archive's own; with neither, or no reading, free space plays no part.
    const std::optional<int64_t> free = freeSpace    ? freeSpace()
                                        : diskSpace_ ? diskSpace_(root_)
                                                     : std::nullopt;
    // With a minimum of 100 and 70 free the shortfall is 30; with 250 free it is 0. The clamp
    // treats a negative reading as 0 and avoids a negative shortfall.
    int64_t shortfall = free ? minimumFreeSpace - std::clamp<int64_t>(*free, 0, minimumFreeSpace) : 0;

    // Today counts as one of the protected days: a minimumDays of 3 covers today and the two days
    // before it.
    const Day protectedFrom = today.adding(-(minimumDays - 1));
    for (const ListedDay& listed : remaining) {
        // Removal goes on, oldest first, until both the size and the free space are in order. With
        // a total of 120, a maxBytes of 100 and no shortfall, dropping an oldest day of 30 leaves
        // 90 and spares the rest. Protected days stay even if a limit is still exceeded.
        if ((total <= maxBytes && shortfall < 1) || !(listed.day < protectedFrom)) {
            continue;
        }
        remove(root_ / listed.day.string());
        total -= listed.bytes;
        // Free space is not measured again; each removed day is taken to free its listed size.
        shortfall -= listed.bytes;
        Log::line(today.string() + " raw answers: " + listed.day.string() +
                  " removed early to keep the archive small");
    }
}

std::string RawArchive::gzip(std::string_view data) {
    return Gzip::compress(data);
}

std::string RawArchive::gunzip(std::string_view data) {
    return Gzip::decompress(data);
}

}  // namespace quorvel
