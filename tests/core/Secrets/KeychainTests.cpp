// The secret store on real files in temporary homes: the sealed form, the file names, the listing,
// the key's creation between processes and what a damaged key or secret gives.
#include "QuorvelCore/Secrets/Keychain.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Records/Runtime/AppIdentity.h"
#include "QuorvelCore/Strings/Errors.h"
#include "support/CapturedStream.h"
#include "support/KeychainHomes.h"
#include "support/ProcessSignal.h"
#include "support/SpecialFiles.h"

namespace quorvel {
namespace KeychainTests {

namespace fs = std::filesystem;
using testing::KeychainHomes;

class KeychainTest : public KeychainHomes {
  protected:
    // The status of the Failure the call throws; -1 when it throws nothing, -2 for another error.
    static int32_t statusOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const Keychain::Failure& failure) {
            return failure.status();
        } catch (...) {
            return -2;
        }
        return -1;
    }
    // The text of the Failure the call throws; empty when it throws none.
    static std::string textOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const Keychain::Failure& failure) {
            return failure.plainText();
        }
        return {};
    }

    std::set<std::string> namesIn(const fs::path& folder) const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }
};

TEST_F(KeychainTest, SetThenGetKeepsTheSealedSecretUnderTheHexOfTheAccount) {
    // Any bytes, a zero and a byte that is not UTF-8 among them.
    const char raw[] = "{\"client_email\":\"a@b.c\",\0\xff\"private_key\":\"k\"}";
    const std::string secret(raw, sizeof raw - 1);
    Keychain::set(secret, "googleplay");

    const fs::path file = secretsFolder() / "676f6f676c65706c6179.secret";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::file_size(file), secret.size() + 28);
    EXPECT_EQ(modeOf(file), mode_t(0600));
    EXPECT_EQ(modeOf(secretsFolder()), mode_t(0700));
    EXPECT_EQ(contentsOf(file).find("client_email"), std::string::npos);
    EXPECT_EQ(namesIn(secretsFolder()), std::set<std::string>{"676f6f676c65706c6179.secret"});

    ASSERT_TRUE(fs::exists(keyFile()));
    EXPECT_EQ(fs::file_size(keyFile()), 32u);
    EXPECT_EQ(modeOf(keyFile()), mode_t(0600));
    EXPECT_EQ(modeOf(keyFile().parent_path()), mode_t(0700));
    EXPECT_EQ(namesIn(keyFile().parent_path()), std::set<std::string>{"secrets.key"});
    EXPECT_FALSE(fs::exists(root() / "moved"));

    EXPECT_EQ(Keychain::get("googleplay"), secret);
    EXPECT_TRUE(Keychain::contains("googleplay"));
    EXPECT_EQ(Keychain::accounts(), std::vector<std::string>{"googleplay"});
    EXPECT_EQ(Keychain::key(), contentsOf(keyFile()));
}

TEST_F(KeychainTest, EveryWriteTakesAFreshNonceAndReplacesTheSecret) {
    const fs::path file = secretsFolder() / "61.secret";
    Keychain::set("same bytes", "a");
    const std::string first = contentsOf(file);
    Keychain::set("same bytes", "a");
    const std::string second = contentsOf(file);
    EXPECT_EQ(first.size(), second.size());
    EXPECT_NE(first, second);
    EXPECT_NE(first.substr(0, 12), second.substr(0, 12));

    Keychain::set("", "a");
    EXPECT_EQ(fs::file_size(file), 28u);
    EXPECT_EQ(Keychain::get("a"), std::string());
    EXPECT_EQ(namesIn(secretsFolder()), std::set<std::string>{"61.secret"});
}

TEST_F(KeychainTest, AnExistingSecretsFolderIsMadeOwnerOnly) {
    fs::create_directories(secretsFolder());
    fs::permissions(secretsFolder(), fs::perms(0755));
    Keychain::set("x", "alerts.webhook");
    EXPECT_EQ(modeOf(secretsFolder()), mode_t(0700));
}

TEST_F(KeychainTest, NonASCIIAccountsRoundTripThroughTheFileName) {
    const std::string account = "clé:été ✓";
    Keychain::set("s", account);
    EXPECT_TRUE(fs::exists(secretsFolder() / "636cc3a93ac3a974c3a920e29c93.secret"));
    EXPECT_EQ(Keychain::accounts(), std::vector<std::string>{account});
    EXPECT_EQ(Keychain::get(account), "s");
}

TEST_F(KeychainTest, AccountsListsOnlyWellNamedFilesSorted) {
    EXPECT_TRUE(Keychain::accounts().empty());  // no folder yet

    for (const char* name : {
             "61.secret",                    // "a"
             "4A.secret",                    // "J": either case of hex digits
             "c3A9.secret",                  // "é"
             "7a7a.secret",                  // "zz"
             "zz.secret",                    // not hexadecimal
             "616.secret",                   // odd number of digits
             ".secret",                      // empty: the empty account is never listed
             "ff.secret",                    // not UTF-8
             "c3.secret",                    // a cut UTF-8 sequence
             "62.txt",                       // another suffix
             "62.secret.tmp",                // another suffix
             ".62.secret.keldra-tmp-Ab12Cd"  // a writer's temporary file
         }) {
        write(secretsFolder() / name, "whatever");
    }
    EXPECT_EQ(Keychain::accounts(), (std::vector<std::string>{"J", "a", "zz", "é"}));
}

TEST_F(KeychainTest, TheEmptyAccountIsKeptInDotSecretButNotListed) {
    Keychain::set("x", "");
    EXPECT_TRUE(fs::exists(secretsFolder() / ".secret"));
    EXPECT_TRUE(Keychain::contains(""));
    EXPECT_EQ(Keychain::get(""), "x");
    EXPECT_TRUE(Keychain::accounts().empty());
}

TEST_F(KeychainTest, RemoveForgetsTheSecretAndSucceedsWithoutOne) {
    Keychain::remove("appleads");  // neither folder nor file
    EXPECT_FALSE(Keychain::contains("appleads"));

    Keychain::set("keys", "appleads");
    Keychain::set("other", "appstoreconnect:ABC123");
    Keychain::remove("appleads");
    EXPECT_FALSE(Keychain::contains("appleads"));
    EXPECT_EQ(Keychain::get("appleads"), std::nullopt);
    EXPECT_EQ(Keychain::accounts(), std::vector<std::string>{"appstoreconnect:ABC123"});
    Keychain::remove("appleads");
}

TEST_F(KeychainTest, RemoveOfAFileThatCannotGoThrows13) {
    // A folder in the secret's place: present, and unlink refuses it even for root.
    fs::create_directories(secretsFolder() / "61.secret" / "inside");
    EXPECT_EQ(statusOf([] { Keychain::remove("a"); }), EACCES);
    EXPECT_TRUE(Keychain::contains("a"));
}

TEST_F(KeychainTest, AMissingOrUnreadableFileReadsAsNothing) {
    EXPECT_EQ(Keychain::get("googleplay"), std::nullopt);
    EXPECT_FALSE(Keychain::contains("googleplay"));
    fs::create_directories(secretsFolder() / "676f6f676c65706c6179.secret");
    EXPECT_EQ(Keychain::get("googleplay"), std::nullopt);
    EXPECT_TRUE(Keychain::contains("googleplay"));
    EXPECT_FALSE(fs::exists(keyFile()));  // nothing was there to open
}

// A FIFO or a zero device where a sealed secret should be reads as no secret, at once: it would hold
// every reader up for ever, or fill its memory. A secret too large to be read back is not kept.
TEST_F(KeychainTest, ASealedSecretThatIsNoFileOrTooLargeReadsAsNothingWithoutWaiting) {
    namespace special = testing::specialfiles;
    Keychain::set("the secret", "a");
    const fs::path file = secretsFolder() / "61.secret";
    const fs::path zero = special::zeroDevice(root());
    struct Case {
        const char* what;
        std::function<void()> put;
    };
    const std::vector<Case> cases = {
        {"a FIFO", [&] { special::makeFifo(file); }},
        {"a link to a zero device", [&] { fs::create_symlink(zero, file); }},
        {"past the size read", [&] { write(file, std::string(Files::smallFileLimit + 1, 'x')); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        fs::remove(file);
        each.put();
        std::optional<std::string> read = "unset";
        EXPECT_TRUE(special::returnsWithoutWaiting(file, [&] { read = Keychain::get("a"); }));
        EXPECT_EQ(read, std::nullopt);
        EXPECT_TRUE(Keychain::contains("a"));
    }
    fs::remove(file);
    EXPECT_EQ(statusOf([] { Keychain::set(std::string(Files::smallFileLimit, 'x'), "a"); }), EFBIG);
    EXPECT_FALSE(Keychain::contains("a"));
}

TEST_F(KeychainTest, ADamagedSecretThrows74) {
    Keychain::set("the secret", "a");
    const fs::path file = secretsFolder() / "61.secret";
    const std::string sealed = contentsOf(file);
    ASSERT_EQ(sealed.size(), 38u);

    struct Case {
        const char* name;
        std::string contents;
    };
    auto flipped = [&](size_t at) {
        std::string bytes = sealed;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
        return bytes;
    };
    const std::vector<Case> cases = {
        {"empty", ""},
        {"27 bytes", sealed.substr(0, 27)},
        {"last byte cut", sealed.substr(0, 37)},
        {"nonce changed", flipped(0)},
        {"ciphertext changed", flipped(15)},
        {"tag changed", flipped(37)},
    };
    for (const Case& c : cases) {
        write(file, c.contents);
        EXPECT_EQ(statusOf([] { Keychain::get("a"); }), EBADMSG) << c.name;
    }
    write(file, sealed);
    EXPECT_EQ(Keychain::get("a"), "the secret");
}

TEST_F(KeychainTest, AKeyFileOfTheWrongLengthFailsAndIsLeftAsItIs) {
    Keychain::set("secret text", "a");
    const std::string damaged(31, '\x2a');
    write(keyFile(), damaged);

    EXPECT_EQ(statusOf([] { Keychain::key(); }), EBADMSG);
    EXPECT_EQ(statusOf([] { Keychain::get("a"); }), EBADMSG);
    try {
        Keychain::set("new secret text", "b");
        ADD_FAILURE() << "set succeeded";
    } catch (const Keychain::Failure& failure) {
        // The key's own failure, not a write's.
        EXPECT_EQ(failure.status(), EBADMSG);
        EXPECT_EQ(std::string(failure.what()).find("secret text"), std::string::npos);
    }

    EXPECT_EQ(contentsOf(keyFile()), damaged);
    EXPECT_EQ(namesIn(keyFile().parent_path()), std::set<std::string>{"secrets.key"});
    EXPECT_FALSE(Keychain::contains("b"));
}

TEST_F(KeychainTest, AKeyFileOthersCouldReadIsNarrowedAndStillOpensTheSecrets) {
    Keychain::set("secret text", "a");
    ASSERT_EQ(::chmod(keyFile().c_str(), 0644), 0);
    ASSERT_EQ(::chmod(keyFile().parent_path().c_str(), 0755), 0);

    CapturedStream err(STDERR_FILENO);
    EXPECT_EQ(Keychain::get("a"), "secret text");
    EXPECT_EQ(modeOf(keyFile()), 0600u);
    const std::string logged = err.text();
    EXPECT_NE(logged.find("narrowed to owner-only"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("secret text"), std::string::npos);
}

// Only a regular file of the user's own is used as the key, and only that is ever narrowed: a mode
// set through a link, or on a device, would change what it leads to for everyone. A link (to a file
// of the user's, to a FIFO or a device), a FIFO or a device at the key's name is refused at once, as
// another user's key is, and left as it was with whatever it leads to.
TEST_F(KeychainTest, AKeyNameThatHoldsNoFileIsRefusedAndWhatItLeadsToIsLeftAsItWas) {
    namespace special = testing::specialfiles;
    Keychain::set("secret text", "a");
    const std::string key = contentsOf(keyFile());
    // The user's own page, holding a key's 32 bytes all the same.
    const fs::path page = root() / "home" / "site" / "index.html";
    write(page, key);
    ASSERT_EQ(::chmod(page.c_str(), 0644), 0);
    const fs::path fifo = root() / "fifo";
    special::makeFifo(fifo);
    const fs::path zero = special::zeroDevice(root());
    struct Case {
        const char* what;
        fs::path leadsTo;  // what must keep its mode
        std::function<bool()> put;
    };
    const std::vector<Case> cases = {
        {"a link to a file of the user's", page,
         [&] {
             fs::create_symlink(page, keyFile());
             return true;
         }},
        {"a link to a FIFO", fifo,
         [&] {
             fs::create_symlink(fifo, keyFile());
             return true;
         }},
        {"a link to a zero device", zero,
         [&] {
             fs::create_symlink(zero, keyFile());
             return true;
         }},
        {"a FIFO", keyFile(),
         [&] {
             special::makeFifo(keyFile());
             return true;
         }},
        {"a zero device", keyFile(), [&] { return special::makeZeroDevice(keyFile()); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        fs::remove(keyFile());
        if (!each.put())
            continue;  // a device node needs root
        const mode_t named = special::modeAt(keyFile());
        const mode_t target = special::modeAt(each.leadsTo);
        const fs::path waitedOn = S_ISFIFO(target) ? each.leadsTo : fifo;
        CapturedStream err(STDERR_FILENO);
        std::optional<std::string> saveRefused;
        EXPECT_TRUE(special::returnsWithoutWaiting(waitedOn, [&] {
            EXPECT_EQ(statusOf([] { Keychain::key(); }), EACCES);
            // A read says what the key's refusal says, not that the secret is damaged.
            EXPECT_EQ(statusOf([] { Keychain::get("a"); }), EACCES);
            EXPECT_EQ(textOf([] { Keychain::get("a"); }), Strings::Errors::keyNotAFile(keyFile()));
            try {
                Keychain::set("other", "b");
            } catch (const Keychain::Failure& failure) {
                EXPECT_EQ(failure.status(), EACCES);
                saveRefused = failure.plainText();
            }
        }));
        EXPECT_EQ(saveRefused, Strings::Errors::keyNotAFile(keyFile()));
        EXPECT_NE(err.text().find(keyFile().string() + " isn't used: it is not a file"), std::string::npos);
        EXPECT_EQ(special::modeAt(keyFile()), named);
        EXPECT_EQ(special::modeAt(each.leadsTo), target);
        EXPECT_FALSE(Keychain::contains("b"));
    }
    EXPECT_EQ(contentsOf(page), key);
    fs::remove(keyFile());
    write(keyFile(), key);
    ASSERT_EQ(::chmod(keyFile().c_str(), 0600), 0);
    EXPECT_EQ(Keychain::get("a"), "secret text");
}

// A secrets folder reached through a link is used as the data folder is: when it is the user's own and
// 0700 a save goes through the link, which stays; else the save is refused, saying why and what to
// do, and the folder the link leads to keeps its mode and gets nothing.
TEST_F(KeychainTest, ASecretsFolderReachedThroughALinkIsUsedOnlyWhenPrivate) {
    const fs::path shared = root() / "home" / "shared";
    fs::create_directories(secretsFolder().parent_path());
    fs::create_symlink(shared, secretsFolder());
    const std::string path = secretsFolder().string();
    const struct Case {
        mode_t mode;
        std::string refusal;  // empty when the save goes through
    } cases[] = {
        {0755, "the protected storage’s folder " + path + " can be read by other users: run chmod 700 " +
                   path + " to keep it to yourself"},
        {0777, "the protected storage’s folder " + path + " can be changed by other users: run chmod 700 " +
                   path + " to keep it to yourself"},
        {0700, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        fs::create_directories(shared);
        ASSERT_EQ(::chmod(shared.c_str(), c.mode), 0);
        try {
            Keychain::set("x", "a");
            EXPECT_EQ(c.refusal, "") << "saved";
        } catch (const Keychain::Failure& failure) {
            EXPECT_EQ(failure.status(), EACCES);
            EXPECT_EQ(failure.plainText(), c.refusal);
        }
        EXPECT_EQ(modeOf(shared), c.mode);
        EXPECT_TRUE(fs::is_symlink(secretsFolder()));
        if (c.refusal.empty()) {
            EXPECT_EQ(namesIn(shared), std::set<std::string>{"61.secret"});
            EXPECT_EQ(Keychain::get("a"), "x");
        } else {
            EXPECT_TRUE(fs::is_empty(shared));
        }
    }
}

TEST_F(KeychainTest, AKeyFileAnotherUserOwnsIsRefused) {
    Keychain::set("secret text", "a");
    const struct passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || nobody == nullptr || nobody->pw_uid == ::geteuid())
        GTEST_SKIP() << "handing the key file to another user needs root and a user \"nobody\"";
    ASSERT_EQ(::chown(keyFile().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    const std::string before = contentsOf(keyFile());

    CapturedStream err(STDERR_FILENO);
    EXPECT_EQ(statusOf([] { Keychain::key(); }), EACCES);
    EXPECT_EQ(statusOf([] { Keychain::get("a"); }), EACCES);
    EXPECT_EQ(textOf([] { Keychain::get("a"); }), Strings::Errors::keyOfAnotherUser(keyFile()));
    // What a save says is what happened, not an input/output error.
    try {
        Keychain::set("other", "b");
        ADD_FAILURE() << "stored with another user's key";
    } catch (const Keychain::Failure& failure) {
        EXPECT_EQ(failure.status(), EACCES);
        EXPECT_EQ(failure.plainText(), Strings::Errors::keyOfAnotherUser(keyFile()));
    }
    EXPECT_NE(err.text().find("belongs to another user"), std::string::npos);
    // Left as found: neither used, replaced nor narrowed.
    EXPECT_EQ(contentsOf(keyFile()), before);
    EXPECT_FALSE(Keychain::contains("b"));
}

// A secret sealed with another key (the configuration folder restored from another copy) fails as a
// message that does not read.
TEST_F(KeychainTest, ASecretSealedWithAnotherKeyIsABadMessage) {
    Keychain::set("older", "a");
    write(keyFile(), std::string(32, '\x2a'));
    EXPECT_EQ(statusOf([] { Keychain::get("a"); }), EBADMSG);
    EXPECT_EQ(textOf([] { Keychain::get("a"); }), "the protected storage refused: Bad message");
}

TEST_F(KeychainTest, AMissingKeyIsMadeAgainAndOlderSecretsNoLongerOpen) {
    Keychain::set("older", "a");
    fs::remove(keyFile());

    // A read of an existing secret makes the new key, which does not open it.
    EXPECT_EQ(statusOf([] { Keychain::get("a"); }), EBADMSG);
    ASSERT_TRUE(fs::exists(keyFile()));
    EXPECT_EQ(fs::file_size(keyFile()), 32u);

    fs::remove(keyFile());
    Keychain::set("newer", "b");
    EXPECT_EQ(statusOf([] { Keychain::get("a"); }), EBADMSG);
    EXPECT_EQ(Keychain::get("b"), "newer");
}

TEST_F(KeychainTest, AKeyThatCannotBeCreatedFailsWithTheReason) {
    // A file where the preferences folder belongs.
    write(keyFile().parent_path(), "not a folder");
    EXPECT_EQ(statusOf([] { Keychain::key(); }), ENOTDIR);
    EXPECT_EQ(statusOf([] { Keychain::set("x", "a"); }), ENOTDIR);
}

TEST_F(KeychainTest, ASecretsFolderThatCannotBeMadeFailsWithTheReason) {
    write(root() / "data", "not a folder");
    EXPECT_EQ(statusOf([] { Keychain::set("x", "a"); }), ENOTDIR);
    EXPECT_TRUE(Keychain::accounts().empty());
}

// A save onto a full disk fails with the system's word for it. The data home becomes a small full
// file system in a mount namespace of a child of its own, which needs root.
TEST_F(KeychainTest, ASaveOntoAFullDiskSaysThereIsNoSpaceLeft) {
    Keychain::set("earlier", "a");
    constexpr int cannotMount = 77;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const fs::path data = root() / "data";
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", data.c_str(), "tmpfs", 0, "size=64k") != 0)
            ::_exit(cannotMount);
        {
            std::ofstream filler(data / "filler", std::ios::binary);
            const std::string block(4096, 'x');
            for (int i = 0; i < 64 && filler; ++i)
                filler << block << std::flush;
        }
        try {
            Keychain::set("later", "b");
        } catch (const Keychain::Failure& failure) {
            ::_exit(failure.status() == ENOSPC &&
                            failure.plainText() == "the protected storage refused: No space left on device"
                        ? 0
                        : 2);
        }
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == cannotMount)
        GTEST_SKIP() << "a full disk of its own needs root and a mount namespace";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: another failure, 3: stored";
    EXPECT_EQ(Keychain::get("a"), "earlier");
}

TEST_F(KeychainTest, TwoProcessesMakingTheKeyAtOnceShareOneKey) {
    // Several rounds, so that the two really meet at the link on some of them.
    for (int round = 0; round < 20; ++round) {
        fs::remove_all(root() / "config");
        fs::remove_all(root() / "data");
        const std::vector<int> codes = quorvel::testing::exitCodesTogether(2, [](int child) {
            const std::string account = "account " + std::to_string(child);
            try {
                Keychain::set("secret of " + account, account);
                return Keychain::get(account) == "secret of " + account ? 0 : 2;
            } catch (const Keychain::Failure& failure) {
                return 10 + failure.status() % 100;
            } catch (...) {
                return 3;
            }
        });
        for (const int code : codes)
            EXPECT_EQ(code, 0) << "round " << round;

        EXPECT_EQ(namesIn(keyFile().parent_path()), std::set<std::string>{"secrets.key"})
            << "round " << round;
        EXPECT_EQ(fs::file_size(keyFile()), 32u);
        EXPECT_EQ(Keychain::get("account 0"), "secret of account 0") << "round " << round;
        EXPECT_EQ(Keychain::get("account 1"), "secret of account 1") << "round " << round;
    }
}

TEST_F(KeychainTest, NothingIsRefusedOrSharedWhateverIsAsked) {
    EXPECT_TRUE(Keychain::Reads::process().refusals.empty());
    EXPECT_EQ(&Keychain::Reads::process(), &Keychain::Reads::process());
    for (const std::vector<std::string>& accounts :
         {std::vector<std::string>{}, std::vector<std::string>{"googleplay", "appleads", "alerts.webhook"}}) {
        EXPECT_TRUE(Keychain::toShare(accounts).empty());
        EXPECT_TRUE(Keychain::shareAll(accounts).empty());
    }
    EXPECT_FALSE(fs::exists(secretsFolder()));
}

TEST(Keychain, TheServiceIsTheIdentitysAndFailuresCompareByStatus) {
    EXPECT_EQ(Keychain::service(), AppIdentity::current().keychainService);
    EXPECT_EQ(Keychain::Failure(74), Keychain::Failure(74));
    EXPECT_NE(Keychain::Failure(74), Keychain::Failure(5));
    EXPECT_EQ((Keychain::Refusal{"googleplay", 13}), (Keychain::Refusal{"googleplay", 13}));
    EXPECT_NE((Keychain::Refusal{"googleplay", 13}), (Keychain::Refusal{"appleads", 13}));
}

}  // namespace KeychainTests
}  // namespace quorvel
