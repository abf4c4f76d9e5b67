/*
 * Plans and carries out the move of an application into an applications folder. plan settles the
 * destination through the two callbacks it is given and does not touch the file system itself;
 * planHere supplies callbacks that do. perform then works from the stored plan: it sweeps
 * leftovers, copies the source beside the destination, and swaps the copy in by renaming. Hidden
 * names with a shared prefix link one run of perform to the sweep of the next.
 */
#include "QuorvelCore/Records/Runtime/AppMove.h"

#include <unistd.h>

#include <system_error>
#include <vector>

#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/Random.h"

namespace quorvel {

namespace fs = std::filesystem;

namespace {

// The last component of a path, a trailing separator ignored.
fs::path lastComponent(const fs::path& path) {
    // Normalising "/opt/Foo/" keeps the final separator, which leaves the filename empty; stepping
    // to the parent gives "/opt/Foo" and so "Foo".
    fs::path normal = path.lexically_normal();
    if (!normal.has_filename() && normal.has_parent_path())
        normal = normal.parent_path();
    return normal.filename();
}

void removeQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

bool writable(const fs::path& folder) {
    return ::access(folder.c_str(), W_OK) == 0;
}

}  // namespace

bool AppMove::offers(BuildKind build, const AppPlacement& placement, bool alreadyOffered) {
    const AppPlacement::Kind kind = placement.kind();
    return build == BuildKind::release && !alreadyOffered &&
           (kind == AppPlacement::Kind::translocated || kind == AppPlacement::Kind::elsewhere);
}

std::variant<AppMove, AppMove::Refusal> AppMove::plan(const fs::path& source, const fs::path& home,
                                                      const std::string& bundleID,
                                                      const IsWritable& isWritable,
                                                      const IdentifierAt& identifierAt) {
    std::optional<fs::path> folder;
    // The order is the preference: the home folder is asked about only when the shared one cannot
    // be written.
    for (const fs::path& candidate : {fs::path("/Applications"), home / "Applications"}) {
        if (isWritable(candidate)) {
            folder = candidate;
            break;
        }
    }
    if (!folder)
        return Refusal::nowhereToWrite();
    const fs::path destination = *folder / lastComponent(source);
    const std::optional<std::string> there = identifierAt(destination);
    if (!there)
        return AppMove{source, destination, false};
    // The emptiness check matters when bundleID is empty too, as in planHere: two missing
    // identifiers would otherwise compare equal and mark a stranger's item for replacement.
    if (!there->empty() && *there == bundleID)
        return AppMove{source, destination, true};
    return Refusal::anotherAppIsThere(destination.string());
}

std::variant<AppMove, AppMove::Refusal> AppMove::planHere() {
    const fs::path source = Linux::ownExecutable().value_or(fs::path());
    // HOME when it is an absolute path, else the account's home folder.
    const fs::path home = Linux::xdg("HOME", "").lexically_normal();
    const IsWritable isWritable = [](const fs::path& folder) {
        std::error_code error;
        // A folder that does not exist yet is judged by its parent, because perform creates it
        // before copying.
        if (fs::exists(folder, error))
            return writable(folder);
        return writable(folder.parent_path());
    };
    // Programs here carry no bundle identifier: whatever exists at a path has none that can be read.
    const IdentifierAt identifierAt = [](const fs::path& path) -> std::optional<std::string> {
        std::error_code error;
        // Looks at the entry itself without following a link, so a dangling symbolic link still
        // counts as something lying there.
        if (!fs::exists(fs::symlink_status(path, error)))
            return std::nullopt;
        return std::string();
    };
    return plan(source, home, std::string(), isWritable, identifierAt);
}

void AppMove::perform(const Trash& trash) const {
    // The temporary names live in the destination's own folder, so the later renames normally stay
    // within one file system, where a rename needs no copying. The leading dot keeps them hidden.
    const fs::path folder = destination.parent_path();
    const std::string name = destination.filename().string();
    const std::string incomingPrefix = "." + name + ".incoming-";
    const std::string earlierPrefix = "." + name + ".earlier-";

    fs::create_directories(folder);

    // Leftovers of interrupted moves.
    {
        std::error_code error;
        // Matches are collected first and removed afterwards, so the folder is not changed while
        // it is being iterated.
        std::vector<fs::path> leftovers;
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error)) {
            const std::string entryName = entry->path().filename().string();
            if (entryName.starts_with(incomingPrefix) || entryName.starts_with(earlierPrefix))
                leftovers.push_back(entry->path());
        }
        for (const fs::path& leftover : leftovers)
            removeQuietly(leftover);
    }

    const fs::path incoming = folder / (incomingPrefix + Random::uuid());
    try {
        // Symbolic links are copied as links rather than followed. A copy that fails halfway is
        // removed before the error goes on to the caller.
        fs::copy(source, incoming, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    } catch (const fs::filesystem_error&) {
        removeQuietly(incoming);
        throw;
    }

    std::error_code existsError;
    // An application that was to be replaced may have vanished since the plan was made; the move
    // then proceeds as a plain one with nothing to set aside.
    if (!replacing || !fs::exists(fs::symlink_status(destination, existsError))) {
        try {
            fs::rename(incoming, destination);
        } catch (const fs::filesystem_error&) {
            removeQuietly(incoming);
            throw;
        }
        return;
    }

    // The earlier copy goes into a hidden folder of its own and keeps its real name inside it, so
    // `trash` receives an item called what the user knows, not a temporary name.
    const fs::path earlierFolder = folder / (earlierPrefix + Random::uuid());
    const fs::path earlier = earlierFolder / name;
    try {
        fs::create_directory(earlierFolder);
        fs::rename(destination, earlier);
    } catch (const fs::filesystem_error&) {
        removeQuietly(earlierFolder);
        removeQuietly(incoming);
        throw;
    }
    try {
        fs::rename(incoming, destination);
    } catch (const fs::filesystem_error&) {
        std::error_code ignored;
        fs::rename(earlier, destination, ignored);
        removeQuietly(earlierFolder);
        removeQuietly(incoming);
        throw;
    }
    // Runs only after the new copy is in place. An empty function skips this step, and the earlier
    // copy is then deleted with its folder.
    if (trash) {
        try {
            trash(earlier);
        } catch (const std::system_error&) {
            // The earlier copy goes with its hidden folder below.
        }
    }
    // Clears the folder whether `trash` took the item out or left it there.
    removeQuietly(earlierFolder);
}

void AppMove::toTrash(const fs::path& path) {
    // Deletes for good, with nothing to restore from. A path that does not exist is no error;
    // other failures throw a filesystem_error, which perform catches as a system_error.
    fs::remove_all(path);
}

}  // namespace quorvel
