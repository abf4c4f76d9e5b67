// The data folder's own files: never opened through a link at their name, refused when another user
// owns them. The owner is a parameter, so a file of this user can stand for one of another user.
#include "QuorvelCore/Base/OwnedFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <optional>

#include "QuorvelCore/Base/DataFolderError.h"
#include "QuorvelCore/Base/Files.h"
#include "support/SpecialFiles.h"
#include "support/TempFolder.h"

namespace quorvel {
namespace OwnedFileTests {

namespace fs = std::filesystem;

class OwnedFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::ofstream(file) << "mine";
        std::ofstream(victim) << "private";
        fs::create_symlink(victim, link);
    }
    template <typename Call>
    static void expectOtherOwner(Call call, const fs::path& file) {
        try {
            call();
            ADD_FAILURE() << file << " was accepted";
        } catch (const DataFolderError& error) {
            EXPECT_EQ(error.kind(), DataFolderError::Kind::otherOwner);
            EXPECT_EQ(error.folder(), file);
        }
    }
    template <typename Call>
    static void expectLink(Call call, const fs::path& file) {
        try {
            call();
            ADD_FAILURE() << file << " was followed";
        } catch (const FileError& error) {
            EXPECT_EQ(error.code(), ELOOP);
            EXPECT_EQ(error.path(), file);
        }
    }
    TempFolder folder;
    const fs::path file = folder.path() / "quorvel.sqlite";
    const fs::path victim = folder.path() / "private.txt";
    const fs::path link = folder.path() / "agent.log";
    const uid_t someoneElse = ::geteuid() + 1;
};

TEST_F(OwnedFileTest, OpensAFileOfItsOwnerAndCreatesAMissingOne) {
    const int fd = OwnedFile::open(file, O_RDONLY);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::fcntl(fd, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
    ::close(fd);
    const int made = OwnedFile::open(folder.path() / "agent.lock", O_RDWR | O_CREAT);
    ::close(made);
    EXPECT_TRUE(fs::is_regular_file(folder.path() / "agent.lock"));
    EXPECT_EQ(OwnedFile::read(file), "mine");
}

TEST_F(OwnedFileTest, AFileOfAnotherUserIsRefused) {
    expectOtherOwner([&] { ::close(OwnedFile::open(file, O_RDONLY, 0600, someoneElse)); }, file);
    expectOtherOwner([&] { OwnedFile::read(file, someoneElse); }, file);
    expectOtherOwner([&] { OwnedFile::claimName(file, someoneElse); }, file);
    const int fd = ::open(file.c_str(), O_RDONLY);
    expectOtherOwner([&] { OwnedFile::claim(fd, file, someoneElse); }, file);
    EXPECT_NO_THROW(OwnedFile::claim(fd, file));
    ::close(fd);
    // A link another user made is theirs, whatever it points to.
    expectOtherOwner([&] { OwnedFile::claimName(link, someoneElse); }, link);
}

TEST_F(OwnedFileTest, ALinkAtTheNameIsNeverFollowed) {
    expectLink([&] { ::close(OwnedFile::open(link, O_WRONLY | O_APPEND | O_CREAT)); }, link);
    expectLink([&] { OwnedFile::read(link); }, link);
    expectLink([&] { OwnedFile::claimName(link); }, link);
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "private");
}

TEST_F(OwnedFileTest, NothingAtTheNamePassesTheNameCheckButCannotBeRead) {
    EXPECT_NO_THROW(OwnedFile::claimName(folder.path() / "missing", someoneElse));
    try {
        OwnedFile::read(folder.path() / "missing");
        ADD_FAILURE() << "a missing file was read";
    } catch (const FileError& error) {
        EXPECT_EQ(error.code(), ENOENT);
    }
}

// A FIFO or a device at the name of a file read whole is refused at once, never waited on or read.
TEST_F(OwnedFileTest, AFIFOOrADeviceIsRefusedWithoutWaiting) {
    namespace special = testing::specialfiles;
    const fs::path fifo = folder.path() / "page.gz";
    special::makeFifo(fifo);
    const fs::path zero = folder.path() / "zero";
    if (!special::makeZeroDevice(zero))
        fs::create_directory(zero);  // another name that holds no file, for a test that is not root
    for (const fs::path& name : {fifo, zero}) {
        std::optional<int> code;
        EXPECT_TRUE(special::returnsWithoutWaiting(fifo, [&] {
            try {
                OwnedFile::read(name);
            } catch (const FileError& error) {
                code = error.code();
            }
        })) << name;
        EXPECT_EQ(code, FileError::notAFile) << name;
    }
}

}  // namespace OwnedFileTests
}  // namespace quorvel
