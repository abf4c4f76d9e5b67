#include "QuorvelCore/Runtime/DataPaths.h"

#include <system_error>
#include <utility>

#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Runtime/Linux.h"

namespace quorvel {

namespace {

constexpr const char* overrideVariable = "QUORVEL_DATA_DIR";

}  // namespace

DataPaths DataPaths::from(const Environment& environment, const AppIdentity& identity) {
    if (isCopy(environment)) {
        std::filesystem::path root = environment.at(overrideVariable);
        // A relative value names a folder in the current working folder (kept relative when the
        // working folder cannot be told, which names the same folder).
        if (root.is_relative()) {
            std::error_code error;
            std::filesystem::path absolute = std::filesystem::absolute(root, error);
            if (!error)
                root = std::move(absolute);
        }
        return {root, root / "logs"};
    }
    std::filesystem::path root = Linux::xdg("XDG_DATA_HOME", ".local/share") / identity.bundleID;
    return {root, root / "Logs"};
}

DataPaths DataPaths::live() {
    return from(Linux::environment(), AppIdentity::current());
}

bool DataPaths::isCopy(const Environment& environment) {
    auto found = environment.find(overrideVariable);
    return found != environment.end() && !found->second.empty();
}

void DataPaths::ensureDirectories() const {
    for (const std::filesystem::path& folder : {root, raw(), backups(), logs, icons()})
        Files::createOwnerOnlyFolder(folder);
    // A data folder that already existed may have been wider.
    std::error_code ignored;
    std::filesystem::permissions(root, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ignored);
}

}  // namespace quorvel
