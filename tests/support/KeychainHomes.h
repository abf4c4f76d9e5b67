#pragma once
// Fresh configuration and data homes for tests of the secret store, with the paths the store must
// use in them worked out here rather than asked of the store. The variables are put back afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "QuorvelCore/Records/Runtime/AppIdentity.h"
#include "support/FileText.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

namespace quorvel::testing {

class KeychainHomes : public ::testing::Test {
  protected:
    KeychainHomes()
        : home_("HOME", (root_.path() / "home").string()),
          config_("XDG_CONFIG_HOME", (root_.path() / "config").string()),
          data_("XDG_DATA_HOME", (root_.path() / "data").string()),
          // The secrets stay in the data home whatever the data folder is.
          moved_("QUORVEL_DATA_DIR", (root_.path() / "moved").string()) {}

    std::filesystem::path root() const { return root_.path(); }
    // "app.keldra" in each place for the shipped identity.
    std::filesystem::path keyFile() const {
        return root_.path() / "config" / AppIdentity::current().preferencesDomain / "secrets.key";
    }
    std::filesystem::path secretsFolder() const {
        const AppIdentity& identity = AppIdentity::current();
        return root_.path() / "data" / identity.bundleID / "Secrets" / identity.keychainService;
    }

    static std::string contentsOf(const std::filesystem::path& file) { return testfiles::text(file); }
    static void write(const std::filesystem::path& file, const std::string& contents) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << contents;
    }
    static mode_t modeOf(const std::filesystem::path& path) {
        struct stat status {};
        EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
        return status.st_mode & 07777;
    }

  private:
    TempFolder root_{"keldra-keychain"};
    ScopedVariable home_;
    ScopedVariable config_;
    ScopedVariable data_;
    ScopedVariable moved_;
};

}  // namespace quorvel::testing
