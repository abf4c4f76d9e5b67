#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "QuorvelCore/Base/FileStamps.h"
#include "support/Eventually.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

using namespace quorvel;

namespace filestampstests {

namespace fs = std::filesystem;

TEST(FileStamps, MovesWhenAFileAppearsGoesOrIsWrittenReplacedOrRenamedInto) {
    TempFolder folder{"keldra-filestamps"};
    const fs::path file = folder.path() / "preferences.json";
    const fs::path store = folder.path() / "store";
    fs::create_directories(store);
    FileStamps stamps({file, store});
    EXPECT_TRUE(stamps.moved());  // the first ask
    EXPECT_FALSE(stamps.moved());

    struct Case {
        std::string what;
        std::function<void()> change;
    };
    const std::vector<Case> cases{
        {"appears", [&] { testfiles::write(file, "{}"); }},
        {"grows", [&] { testfiles::write(file, "{\"a\":1}"); }},
        {"is replaced by a rename, same size",
         [&] {
             testfiles::write(folder.path() / "beside", "{\"a\":2}");
             fs::rename(folder.path() / "beside", file);
         }},
        {"changes mode", [&] { fs::permissions(file, fs::perms::owner_read); }},
        {"a file is renamed into the folder",
         [&] {
             testfiles::write(folder.path() / "secret", "x");
             fs::rename(folder.path() / "secret", store / "a.secret");
         }},
        {"a file leaves the folder", [&] { fs::remove(store / "a.secret"); }},
        {"goes", [&] { fs::remove(file); }},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_TRUE(stamps.moved()) << c.what;
        EXPECT_FALSE(stamps.moved()) << c.what << ", asked again";
    }
}

// Another program that writes the preferences back unchanged, through a temporary file and a rename
// or in place, has changed nothing a reader finds: no move, in the file or in the folder; a byte
// changed is one.
TEST(FileStamps, AFileRewrittenWithTheSameBytesHasNotMoved) {
    TempFolder folder{"keldra-filestamps"};
    const fs::path file = folder.path() / "preferences.json";
    const fs::path store = folder.path() / "store";
    fs::create_directories(store);
    testfiles::write(file, "{\"backup.enabled\":\"0\"}");
    testfiles::write(store / "a.secret", "token");
    FileStamps stamps({file, store});
    EXPECT_TRUE(stamps.moved());

    struct Case {
        std::string what;
        std::function<void()> write;
        bool moves;
    };
    const auto renamedOver = [&](const fs::path& to, const std::string& bytes) {
        testfiles::write(folder.path() / "beside", bytes);
        fs::rename(folder.path() / "beside", to);
    };
    const std::vector<Case> cases{
        {"the same bytes renamed over it", [&] { renamedOver(file, "{\"backup.enabled\":\"0\"}"); }, false},
        {"the same bytes written in place", [&] { testfiles::write(file, "{\"backup.enabled\":\"0\"}"); },
         false},
        {"a secret renamed over with the same bytes", [&] { renamedOver(store / "a.secret", "token"); },
         false},
        {"one byte changed, same size", [&] { renamedOver(file, "{\"backup.enabled\":\"1\"}"); }, true},
        {"a secret changed", [&] { renamedOver(store / "a.secret", "other"); }, true},
    };
    for (const Case& c : cases) {
        c.write();
        EXPECT_EQ(stamps.moved(), c.moves) << c.what;
        EXPECT_FALSE(stamps.moved()) << c.what << ", asked again";
    }
}

TEST(FileStamps, AMarkTakesTheFilesAsTheyStand) {
    TempFolder folder{"keldra-filestamps"};
    const fs::path file = folder.path() / "note.json";
    FileStamps stamps({file});
    stamps.mark();
    EXPECT_FALSE(stamps.moved());
    testfiles::write(file, "{}");
    stamps.mark();
    EXPECT_FALSE(stamps.moved());
    testfiles::write(file, "{ }");
    EXPECT_TRUE(stamps.moved());
}

// The program's own write is not a change; another program's write of the same file still is, and a
// file that had moved before the own write keeps answering true.
TEST(FileStamps, AnOwnWriteMovesTheStampsWithIt) {
    TempFolder folder{"keldra-filestamps"};
    const fs::path note = folder.path() / "note.json";
    const fs::path prefs = folder.path() / "preferences.json";
    FileStamps stamps({note, prefs});
    EXPECT_TRUE(stamps.moved());
    stamps.ownWrite([&] { testfiles::write(note, "{\"hour\":9}"); });
    EXPECT_FALSE(stamps.moved());
    testfiles::write(note, "{\"hour\":10}");
    EXPECT_TRUE(stamps.moved());

    testfiles::write(prefs, "{}");  // another program's, before our write of the other file
    stamps.ownWrite([&] { testfiles::write(note, "{\"hour\":11}"); });
    EXPECT_TRUE(stamps.moved());
    EXPECT_FALSE(stamps.moved());
}

// A timed refresh asks from a worker thread while a write runs on another: the ask waits for the
// write, and does not count it.
TEST(FileStamps, AnAskDuringAnOwnWriteWaitsForIt) {
    TempFolder folder{"keldra-filestamps"};
    const fs::path note = folder.path() / "note.json";
    FileStamps stamps({note});
    EXPECT_TRUE(stamps.moved());
    std::atomic<bool> asking = false;
    std::future<bool> asked;
    stamps.ownWrite([&] {
        testfiles::write(note, "{}");
        asked = std::async(std::launch::async, [&] {
            asking = true;
            return stamps.moved();
        });
        ASSERT_TRUE(quorvel::testing::eventually([&] { return asking.load(); }));
    });
    EXPECT_FALSE(asked.get());
    EXPECT_FALSE(stamps.moved());
}

// A refresh's mark comes while a write waits for the disk: it does not wait, and the write is still
// not counted, whether the mark saw the file before the write changed it or after.
TEST(FileStamps, AMarkDuringAnOwnWriteDoesNotWaitForIt) {
    for (const bool markAfterTheChange : {false, true}) {
        SCOPED_TRACE(markAfterTheChange ? "marked after the change" : "marked before the change");
        TempFolder folder{"keldra-filestamps"};
        const fs::path note = folder.path() / "note.json";
        testfiles::write(note, "{}");
        FileStamps stamps({note});
        stamps.mark();
        stamps.ownWrite([&] {
            auto marking = [&] {
                std::future<void> marked = std::async(std::launch::async, [&] { stamps.mark(); });
                ASSERT_EQ(marked.wait_for(std::chrono::seconds(60)), std::future_status::ready);
            };
            if (!markAfterTheChange)
                marking();
            testfiles::write(note, "{\"hour\":9}");
            if (markAfterTheChange)
                marking();
        });
        EXPECT_FALSE(stamps.moved());
        testfiles::write(note, "{\"hour\":10}");
        EXPECT_TRUE(stamps.moved());
    }
}

}  // namespace filestampstests
