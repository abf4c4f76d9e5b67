#pragma once
// The one folder where the back-end programs keep their data: the database, the run lock, the raw
// archive, the icons, the local backups and the logs. quorvel-server, quorvel-agent and keldra-mcp
// derive the same layout from the same inputs, so they share one database and one run lock.
//
// The folder is "<bundleID>" in the user's data home, with "Logs" inside; QUORVEL_DATA_DIR moves it
// (with "logs" inside), and a data folder so moved is a copy, which measures without the background
// agent. The preferences file and the secret store never move with it.
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "QuorvelCore/Base/DataFolderError.h"
#include "QuorvelCore/Records/Runtime/AppIdentity.h"

namespace quorvel {

struct DataPaths {
    using Environment = std::map<std::string, std::string>;

    std::filesystem::path root;  // the data folder
    std::filesystem::path logs;  // the folder of log files

    // The layout for these environment variables and this identity. Never fails.
    static DataPaths from(const Environment& environment, const AppIdentity& identity);
    // from() with the process environment and AppIdentity::current(), computed on each call.
    static DataPaths live();
    // True when QUORVEL_DATA_DIR is present and not empty.
    static bool isCopy(const Environment& environment);

    // Creates root, raw, backups, logs and icons in that order, with their missing parents, each new
    // folder with mode 0700. Each, once there and before the next is made, must belong to `owner`
    // (the effective user, except in tests): one that belongs to another user throws DataFolderError
    // (otherOwner), and one of the user's own wider than 0700 is narrowed to it, so no one else can
    // plant, move or read files in them. One that is not narrowed (reached through a link, or the
    // change fails) throws openToOthers when others may write it, else readableByOthers. So nothing is
    // made inside another user's data folder. Throws the FileError of the first folder that cannot be
    // created or looked at; the folders made before it stay.
    void ensureDirectories(uid_t owner = ::geteuid()) const;
    // Only root and logs, as ensureDirectories makes and claims them: what a log opened before the
    // rest needs, so that a fault of another folder is told in the log, under its own name.
    void ensureLogs(uid_t owner = ::geteuid()) const;

    std::filesystem::path database() const { return root / "quorvel.sqlite"; }
    std::filesystem::path lock() const { return root / "agent.lock"; }
    std::filesystem::path backups() const { return root / "backups"; }
    std::filesystem::path icons() const { return root / "icons"; }
    std::filesystem::path raw() const { return root / "raw"; }

    bool operator==(const DataPaths&) const = default;
};

}  // namespace quorvel
