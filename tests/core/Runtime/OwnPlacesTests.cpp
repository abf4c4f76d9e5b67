// Where an export may not go: the programs' own folders and files, however the path reaches them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/ExportTarget.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Runtime/LaunchAgent.h"
#include "QuorvelCore/Runtime/OwnPlaces.h"
#include "QuorvelCore/Secrets/Keychain.h"
#include "QuorvelCore/Strings/Errors.h"
#include "support/KeychainHomes.h"
#include "support/ScopedVariable.h"

namespace quorvel {
namespace OwnPlacesTests {

namespace fs = std::filesystem;

// A copy of the data folder in use ("moved"), with its database, a raw answer and a secret stored;
// and an ordinary folder of the user's.
class OwnPlaces : public testing::KeychainHomes {
  protected:
    testing::ScopedVariable language{"QUORVEL_LANGUAGE", "en"};
    // The base class is constructed before the members, so its homes already exist when live()
    // reads where the data is.
    const DataPaths paths = DataPaths::live();
    fs::path ordinary = root() / "home" / "Documents";

    // The files have to exist before the tests run, because a hard link can only be made to an
    // existing file. Storing the secret also provides the key file that the first test links to.
    void SetUp() override {
        paths.ensureDirectories();
        write(paths.database(), "SQLite format 3");
        write(paths.raw() / "2026-03-07" / "ios" / "answer.gz", "gz");
        Keychain::set("hook", "webhook");
        fs::create_directories(ordinary);
    }
    // The one file the secret store keeps for its accounts.
    fs::path secret() const {
        // Returning the first entry is enough because SetUp stores a single secret. With a second
        // one the choice would depend on the order of the folder.
        for (const fs::directory_entry& entry : fs::directory_iterator(secretsFolder()))
            return entry.path();
        return {};
    }
    // Passes only for an ExportTargetError of the kind programsOwn. A refusal for another reason
    // fails the check, and another type of exception leaves the function and fails the test.
    void refused(const fs::path& target) const {
        try {
            static_cast<void>(checkExportTarget(target, ownPlaces(paths)));
            ADD_FAILURE() << target << " was accepted";
        } catch (const ExportTargetError& error) {
            EXPECT_EQ(error.kind(), ExportTargetError::Kind::programsOwn) << target;
        }
    }
};

TEST_F(OwnPlaces, AnExportGoesIntoNoneOfTheProgramsFoldersNorOverTheirFiles) {
    const fs::path database = paths.database();
    fs::create_symlink(database, ordinary / "link.csv");
    // A hard link holds no path that leads back to the database. It can be recognised only as the
    // same file, not by resolving or comparing names.
    fs::create_hard_link(database, ordinary / "hard.csv");
    fs::create_hard_link(keyFile(), ordinary / "key.csv");
    fs::create_directory_symlink(paths.root, ordinary / "folder-link");
    // The data folder in use is a different one here, and the usual one stays closed to exports
    // all the same.
    const fs::path usual = root() / "data" / AppIdentity::current().bundleID;
    const fs::path units = LaunchAgent::unitsFolder();
    write(units / LaunchAgent::serviceName(), "[Unit]\n");
    fs::create_hard_link(units / LaunchAgent::serviceName(), ordinary / "unit.csv");

    struct Case {
        std::string name;
        fs::path target;
    };
    // Several targets do not exist yet, so the check has to judge a new file by the folder it
    // would be created in, also when that folder is reached through a link.
    const std::vector<Case> cases{
        {"the database", database},
        {"a link to it", ordinary / "link.csv"},
        {"a hard link to it", ordinary / "hard.csv"},
        {"a secret's file", secret()},
        {"the secret store's key", keyFile()},
        {"a hard link to the key", ordinary / "key.csv"},
        {"the preferences", keyFile().parent_path() / "preferences.json"},
        {"a new file in the data folder", paths.root / "ranks.csv"},
        {"a new file in a folder of it", paths.raw() / "2026-03-07" / "ios" / "ranks.csv"},
        {"a new file through a link to the data folder", ordinary / "folder-link" / "ranks.csv"},
        {"a new file in the usual data folder while a copy is used", usual / "ranks.csv"},
        {"the agent's unit", units / LaunchAgent::serviceName()},
        {"a hard link to it", ordinary / "unit.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        refused(c.target);
    }
    // Checking a target must not open it for writing: the database still holds what SetUp wrote.
    EXPECT_EQ(contentsOf(database), "SQLite format 3");
}

TEST_F(OwnPlaces, TheUsersOwnFilesAndFoldersStayOpen) {
    write(ordinary / "ranks.csv", "old");
    write(ordinary / "twice.csv", "old");
    // Gives the file two names, both outside the programs' folders. A link count above one is
    // therefore no reason for a refusal by itself.
    fs::create_hard_link(ordinary / "twice.csv", root() / "home" / "twice.csv");
    const std::vector<fs::path> accepted{
        ordinary / "new.csv",
        ordinary / "ranks.csv",
        ordinary / "twice.csv",                        // linked twice, both the user's
        LaunchAgent::unitsFolder() / "other.service",  // the folder is shared with other programs
        root() / "data" / "ranks.csv",                 // beside the usual data folder
    };
    // In this folder only the agent's own units are closed, whereas the whole data folder is.
    fs::create_directories(LaunchAgent::unitsFolder());
    for (const fs::path& target : accepted)
        EXPECT_NO_THROW(static_cast<void>(checkExportTarget(target, ownPlaces(paths)))) << target;
}

TEST_F(OwnPlaces, TheRefusalSaysTheFileIsKeldras) {
    try {
        static_cast<void>(checkExportTarget(paths.database(), ownPlaces(paths)));
        FAIL() << "accepted";
    } catch (const ExportTargetError&) {
        // std::current_exception() gives the refusal only inside the handler. The English text
        // relies on the language set by the fixture.
        EXPECT_EQ(Strings::Errors::plain(std::current_exception()),
                  paths.database().string() + " is among Keldra’s own files: save it in another folder");
    }
}

}  // namespace OwnPlacesTests
}  // namespace quorvel
