/*
 * Exercises the archive of raw search answers on a real disk, under a temporary folder made for
 * each fixture test. An answer goes in through store, which throws on failure, or through keep,
 * which swallows the failure and counts it until takeFailures reads and resets the count; both
 * give back a reference that load later turns into the same bytes. Listing and pruning work on
 * whole day folders, which the tests lay out by hand with chosen ages and sizes. SHA256 and
 * DiskSpace are checked on their own near the top.
 */
#include "QuorvelCore/Search/RawArchive.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/SHA256.h"
#include "support/CapturedStream.h"

// POSIX leaves it to the program to declare this variable; gzipTest hands it on so that the child
// runs with the same environment.
extern char** environ;

using namespace quorvel;
namespace fs = std::filesystem;

namespace {

// Stands for today throughout, so day folders can be described by their age and no test depends on
// the real date.
const Day march7{2026, 3, 7};

// Creates the missing parent folders and replaces an existing file. The temporary stream closes at
// the end of its statement, so the bytes are written out before the caller goes on.
void writeFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

bool isKeyText(const std::string& key) {
    return key.size() == 16 && key.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Runs `gzip -t file` without a shell; the exit status, or -1 when gzip cannot be started.
int gzipTest(const fs::path& file) {
    // The argument array takes pointers to mutable text, so these are strings of our own rather
    // than literals, and they must live until the call returns.
    std::string program = "gzip", flag = "-t", path = file.string();
    char* argv[] = {program.data(), flag.data(), path.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "gzip", nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    // A child ended by a signal also gives -1, so 0 can only mean that gzip ran to its end and
    // accepted the file.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The archive root is named but not created, which lets tests see whether a call makes it, refuses
// before making it, or copes without it.
class RawArchiveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the
        // finished name is read from it afterwards.
        std::string name = (fs::temp_directory_path() / "raw-archive-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        folder = name;
        root = folder / "raw";
    }
    void TearDown() override {
        // The error_code forms keep a failed cleanup from throwing out of the teardown.
        std::error_code ignored;
        fs::permissions(folder, fs::perms::owner_all, ignored);
        fs::remove_all(folder, ignored);
    }

    // A day folder `age` days before march7 holding one file of `bytes` bytes.
    void makeDay(int age, int64_t bytes) {
        // The content is not gzip, since listing and pruning look at sizes only. The file name is
        // fixed, so a second call for the same age replaces the first file instead of adding to
        // the day.
        writeFile(root / march7.adding(-age).string() / "ios" / "us" / "0123456789abcdef.gz",
                  std::string(static_cast<size_t>(bytes), 'x'));
    }
    // Turns listed days back into ages, in the order listedDays gives, which is oldest first:
    // 2026-02-25 becomes 10. Ages from 400 up and days after march7 would be left out silently, so
    // keep test data within that range.
    std::vector<int> agesLeft() {
        std::vector<int> ages;
        for (const auto& listed : RawArchive(root).listedDays()) {
            for (int age = 0; age < 400; ++age) {
                if (march7.adding(-age) == listed.day)
                    ages.push_back(age);
            }
        }
        return ages;
    }

    fs::path folder;
    fs::path root;
};

// Lets a test compare the code of a FileError in one expression. If nothing is thrown it records a
// failure and returns 0, which matches none of the expected codes; exceptions of other types pass
// through.
int errnoOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const FileError& error) {
        return error.code();
    }
    ADD_FAILURE() << "no FileError";
    return 0;
}

}  // namespace

TEST(SHA256Digest, KnownAnswers) {
    // The last input is a million bytes, exactly 15,625 blocks of 64, so it covers many blocks in
    // a row and padding that needs a block to itself.
    const std::pair<std::string, std::string> cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {std::string(1'000'000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& [input, hex] : cases)
        EXPECT_EQ(SHA256::hex(input), hex);
    EXPECT_EQ(SHA256::digest("abc")[0], 0xba);
}

TEST(DiskSpace, FreeBytesOfAnExistingPathOnly) {
    const fs::path folder = fs::temp_directory_path();
    const std::optional<int64_t> free = DiskSpace::freeBytes(folder);
    ASSERT_TRUE(free.has_value());
    const auto available = static_cast<int64_t>(fs::space(folder).available);
    // Other programs may write to the disk between the two readings, so the figures need only
    // agree within 64 MiB.
    EXPECT_NEAR(static_cast<double>(*free), static_cast<double>(available), 64.0 * 1024 * 1024);
    EXPECT_EQ(DiskSpace::freeBytes(folder / "no" / "such" / "folder"), std::nullopt);
}

TEST(RawArchiveKey, IsFreshSixteenHexDigitsEveryTime) {
    std::set<std::string> keys;
    // The same parts give a hundred different keys, so a key can't be worked out again from its
    // search; the reference must be kept to find the answer.
    for (int i = 0; i < 100; ++i) {
        const std::string key = RawArchive::key({"meditation", "ios", "us"});
        EXPECT_TRUE(isKeyText(key)) << key;
        keys.insert(key);
    }
    EXPECT_EQ(keys.size(), 100u);
    EXPECT_TRUE(isKeyText(RawArchive::key({})));
}

TEST_F(RawArchiveTest, StoresEachAnswerAsAnOwnerOnlyGzipFileAndLoadsItBack) {
    RawArchive archive(root);
    // The length is given because the text holds a NUL, where the plain constructor would stop.
    // The 22 bytes are 19 of JSON, the NUL, 0xFF and the literal's own closing NUL, so the round
    // trip has to be exact for binary data too.
    const std::string answer = std::string("{\"results\":[1,2,3]}\0\xff", 22);
    const struct {
        Store store;
        const char* country;
        const char* folder;
    } cases[] = {
        {Store::appStore, "US", "2026-03-07/ios/us/"},
        {Store::iPad, "gb", "2026-03-07/ipad/gb/"},
        {Store::mac, "Fr", "2026-03-07/mac/fr/"},
        {Store::googlePlay, "\u212AR", "2026-03-07/android/kr/"},  // KELVIN SIGN lower-cases to k
    };
    for (const auto& c : cases) {
        const std::string key = RawArchive::key({"term", storedValue(c.store), c.country});
        const std::string ref = archive.store(answer, march7, c.store, c.country, key);
        // The country is lower-cased in the reference: "US" is stored under us.
        EXPECT_EQ(ref, c.folder + key + ".gz");
        EXPECT_EQ(archive.load(ref), answer);

        const fs::path file = root / ref;
        EXPECT_EQ(gzipTest(file), 0) << file;
        struct stat status {};
        ASSERT_EQ(::stat(file.c_str(), &status), 0);
        // The mask drops the file type bits, leaving the permissions: read and write for the owner
        // on the file, and full access for the owner alone on its folder.
        EXPECT_EQ(status.st_mode & 0777, 0600u);
        ASSERT_EQ(::stat(file.parent_path().c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0700u);
    }
    // Nothing but the answers: no temporary files, no index.
    size_t files = 0;
    for (const auto& item : fs::recursive_directory_iterator(root))
        files += item.is_regular_file();
    EXPECT_EQ(files, std::size(cases));
}

TEST_F(RawArchiveTest, RefusesCountriesAndKeysThatAreNotNames) {
    RawArchive archive(root);
    const std::string key = RawArchive::key({"x"});
    // A country must be two plain letters once lower-cased. "é" is two bytes but one letter, and
    // "u" with a combining mark is two code points but not two letters, so neither counting bytes
    // nor counting characters would be enough.
    for (const char* country : {"", "u", "usa", "u1", "..", "/u", "é", "u\u0308"}) {
        EXPECT_EQ(errnoOf([&] { archive.store("a", march7, Store::appStore, country, key); }), EINVAL)
            << country;
    }
    // Both go into a path, so a key is held to exactly 16 lower-case hex digits: capitals, 15
    // digits, a "g" and a climbing path are all turned down.
    for (const char* badKey :
         {"", "0123456789ABCDEF", "0123456789abcde", "../../../../tmp/x", "0123456789abcdeg"}) {
        EXPECT_EQ(errnoOf([&] { archive.store("a", march7, Store::appStore, "us", badKey); }), EINVAL)
            << badKey;
    }
    // The refusal comes before any folder is made, so not even the root exists.
    EXPECT_FALSE(fs::exists(root));
}

TEST_F(RawArchiveTest, RefusesReferencesOutsideTheLayoutWithoutOpeningThem) {
    RawArchive archive(root);
    const std::string ref = archive.store("inside", march7, Store::appStore, "us", RawArchive::key({}));
    // "2026-03-07/ios/us/" is 18 characters long, and the 16 of the key follow it.
    const std::string key = ref.substr(18, 16);
    // Real gzip files at paths some of the references would reach.
    writeFile(folder / "outside.gz", RawArchive::gzip("outside"));
    writeFile(root / "2026-03-07/ios/US" / (key + ".gz"), RawArchive::gzip("upper"));
    writeFile(root / "2026-03-07/ios/us/extra" / (key + ".gz"), RawArchive::gzip("deeper"));

    // EINVAL rather than ENOENT shows that the text itself was judged. Besides climbing paths the
    // list has a date that doesn't exist, a month without its zero, an unknown store, a doubled
    // slash and a key with a capital, each one step away from a good reference.
    const std::string refused[] = {
        "",
        "../outside.gz",
        (folder / "outside.gz").string(),
        "2026-03-07/ios/us/../../../../outside.gz",
        "2026-03-07/ios/US/" + key + ".gz",
        "2026-03-07/ios/us/extra/" + key + ".gz",
        "/2026-03-07/ios/us/" + key + ".gz",
        "2026-03-07//ios/us/" + key + ".gz",
        "2026-02-30/ios/us/" + key + ".gz",
        "2026-3-07/ios/us/" + key + ".gz",
        "2026-03-07/web/us/" + key + ".gz",
        "2026-03-07/ios/us/" + key,
        "2026-03-07/ios/us/" + key + ".gz/",
        "2026-03-07/ios/us/" + key.substr(0, 15) + "G.gz",
    };
    for (const std::string& bad : refused) {
        EXPECT_EQ(errnoOf([&] { archive.load(bad); }), EINVAL) << bad;
    }
    EXPECT_EQ(archive.load(ref), "inside");
}

TEST_F(RawArchiveTest, LoadFailsOnMissingDamagedAndTruncatedFilesButReadsZlib) {
    RawArchive archive(root);
    const std::string zlibRef = "2026-03-07/ios/us/00000000000000aa.gz";
    std::string zlibForm(128, '\0');
    // compress2 reads this as the room in the buffer and writes back the length used, which is why
    // the text is cut to it before it is written.
    uLongf size = zlibForm.size();
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(zlibForm.data()), &size,
                        reinterpret_cast<const Bytef*>("zlib"), 4, 9),
              Z_OK);
    writeFile(root / zlibRef, zlibForm.substr(0, size));
    EXPECT_EQ(archive.load(zlibRef), "zlib");

    // A gzip file ends with a checksum and a length of four bytes each. Cutting four bytes leaves
    // all the compressed data in place, yet load must still report the file as cut short.
    std::string whole = RawArchive::gzip(std::string(50000, 'q') + "end");
    const struct {
        const char* ref;
        std::string bytes;
        int32_t code;
    } damaged[] = {
        {"2026-03-07/ios/us/00000000000000bb.gz", whole.substr(0, whole.size() - 4), Z_BUF_ERROR},
        {"2026-03-07/ios/us/00000000000000cc.gz", "\x13\x37 random bytes \x8b\x1f\x00\x42", Z_DATA_ERROR},
    };
    for (const auto& c : damaged) {
        writeFile(root / c.ref, c.bytes);
        try {
            archive.load(c.ref);
            ADD_FAILURE() << c.ref << " loaded";
        } catch (const ArchiveError& error) {
            EXPECT_EQ(error.code(), c.code) << c.ref;
        }
    }
    // A missing file is a FileError with the system's code, while damaged content is an
    // ArchiveError with zlib's.
    EXPECT_EQ(errnoOf([&] { archive.load("2026-03-07/ios/us/00000000000000dd.gz"); }), ENOENT);
}

TEST_F(RawArchiveTest, KeepCountsFailuresAndTakeFailuresResetsThem) {
    writeFile(folder / "file", "a file where the root's parent should be");
    RawArchive archive(folder / "file" / "raw");
    std::string expected;
    // The text store throws with is caught here to be compared later with the one keep records for
    // the same failure.
    try {
        archive.store("a", march7, Store::appStore, "us", RawArchive::key({}));
    } catch (const FileError& error) {
        expected = error.what();
    }
    ASSERT_FALSE(expected.empty());

    // The failed store above was not counted: it told its caller by throwing, and only keep adds
    // to the count.
    EXPECT_EQ(archive.takeFailures(), std::nullopt);
    EXPECT_EQ(archive.keep("a", march7, Store::appStore, "us", RawArchive::key({})), std::nullopt);
    EXPECT_EQ(archive.takeFailures(), (RawArchive::Failures{1, expected}));
    EXPECT_EQ(archive.takeFailures(), std::nullopt);

    // The latest failure's text is the one kept.
    archive.keep("a", march7, Store::appStore, "us", RawArchive::key({}));
    // This one fails for another reason, the three-letter country, so the two failures can be told
    // apart by their text.
    archive.keep("a", march7, Store::appStore, "zzz", RawArchive::key({}));
    const auto both = archive.takeFailures();
    ASSERT_TRUE(both.has_value());
    EXPECT_EQ(both->count, 2);
    EXPECT_NE(both->why, expected);
    EXPECT_NE(both->why.find("zzz"), std::string::npos) << both->why;
}

TEST_F(RawArchiveTest, ConcurrentKeepsNeitherCollideNorLoseFailures) {
    RawArchive archive(root);
    constexpr int threads = 8, each = 25;
    std::vector<std::thread> workers;
    // Sized before any thread starts, and each thread appends only to its own element, so the
    // lists need no lock; they are read after the joins.
    std::vector<std::vector<std::string>> refs(threads);
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < each; ++i) {
                const std::string answer = "answer " + std::to_string(t) + "/" + std::to_string(i);
                if (auto ref =
                        archive.keep(answer, march7, Store::googlePlay, "de", RawArchive::key({answer}))) {
                    refs[t].push_back(*ref);
                }
                // Each turn makes one good keep and one refused for its one-letter country, so 8
                // threads of 25 turns leave 200 files and 200 counted failures.
                archive.keep(answer, march7, Store::googlePlay, "d", RawArchive::key({answer}));  // refused
            }
        });
    }
    for (auto& worker : workers)
        worker.join();

    std::set<std::string> distinct;
    for (int t = 0; t < threads; ++t) {
        ASSERT_EQ(refs[t].size(), size_t(each));
        for (int i = 0; i < each; ++i) {
            // References were appended in the order of i, so the position tells which answer to
            // expect. A clash of keys would show up as another thread's text.
            EXPECT_EQ(archive.load(refs[t][i]), "answer " + std::to_string(t) + "/" + std::to_string(i));
            distinct.insert(refs[t][i]);
        }
    }
    EXPECT_EQ(distinct.size(), size_t(threads * each));
    const auto failures = archive.takeFailures();
    ASSERT_TRUE(failures.has_value());
    EXPECT_EQ(failures->count, threads * each);
}

TEST_F(RawArchiveTest, ListedDaysAreRealDayFoldersWithTheirSizesOldestFirst) {
    // Listing a missing root is an error, unlike pruning one.
    EXPECT_EQ(errnoOf([&] { RawArchive(root).listedDays(); }), ENOENT);

    // The sizes of a day are summed over its stores and countries: 10 and 5 make the 15 expected
    // below.
    writeFile(root / "2024-01-02/ios/us/a.gz", std::string(10, 'a'));
    writeFile(root / "2024-01-02/android/fr/b.gz", std::string(5, 'b'));
    // A day folder without files is still listed, with size 0.
    fs::create_directories(root / "2024-01-01");
    fs::create_directories(root / "2023-12-31/mac/gb");
    writeFile(root / "2023-12-31/mac/gb/c.gz", std::string(7, 'c'));
    // What a write killed before its rename left: not an answer, not counted.
    writeFile(root / "2024-01-02/ios/us/.0123456789abcdef.gz.keldra-tmp-Ab12Cd", std::string(1000, 't'));
    fs::create_symlink(root / "2024-01-02/ios/us/a.gz", root / "2023-12-31/mac/gb/link.gz");  // not counted
    // Each name is close to a day but not one: no such date, a missing zero, a sign, a suffix.
    for (const char* name : {"tmp", "2024-02-30", "2024-1-05", "+024-01-05", "2024-01-03.old"}) {
        writeFile(root / name / "x.gz", "x");
    }
    // A proper day name is not enough either: a plain file and a link to a folder are both left
    // out.
    writeFile(root / "2024-01-04", "a file, not a day folder");
    fs::create_directory_symlink(root / "2024-01-02", root / "2024-01-05");

    const std::vector<RawArchive::ListedDay> expected = {
        {{2023, 12, 31}, 7},
        {{2024, 1, 1}, 0},
        {{2024, 1, 2}, 15},
    };
    EXPECT_EQ(RawArchive(root).listedDays(), expected);
    EXPECT_EQ(RawArchive::size(root / "2024-01-02"), 15);
    EXPECT_EQ(RawArchive::size(root / "missing"), 0);
}

TEST_F(RawArchiveTest, PruneWithoutARootDoesNothing) {
    // The probe claims a full disk, yet without a root there is nothing to remove, and the call
    // must neither throw nor create it.
    RawArchive archive(root, [](const fs::path&) -> std::optional<int64_t> { return 0; });
    EXPECT_NO_THROW(archive.prune(march7, 90, RawArchive::maxBytes));
    EXPECT_FALSE(fs::exists(root));
}

TEST_F(RawArchiveTest, PruneRemovesOldDaysAndThenDaysThatCrowdTheDisk) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int64_t>> days;  // age in days before today, bytes
        int64_t maxBytes;
        std::optional<int64_t> free;
        std::vector<int> left;  // ages, oldest first
    };
    // Days go oldest first and only while a limit is still broken. In the third case 301 bytes
    // against 200 lose day 20 (201 left) and day 10 (101 left), then it stops. With 150 bytes
    // short of 2,000,000,000 free, two days of 100 go; the figure given stays the same, so prune
    // must count what it frees itself. Ages 0 to 6 stay even with both limits at 0.
    const Case cases[] = {
        {"older than keepDays", {{120, 1}, {91, 1}, {90, 1}, {0, 1}}, 1000, 5'000'000'000, {90, 0}},
        {"total equal to maxBytes", {{20, 100}, {10, 100}, {0, 100}}, 300, 2'000'000'000, {20, 10, 0}},
        {"over maxBytes until it is not",
         {{20, 100}, {10, 100}, {8, 100}, {0, 1}},
         200,
         2'000'000'000,
         {8, 0}},
        {"one byte over maxBytes", {{20, 100}, {10, 100}, {0, 101}}, 300, 2'000'000'000, {10, 0}},
        {"one byte short of free space", {{20, 100}, {10, 100}, {0, 100}}, 1000, 1'999'999'999, {10, 0}},
        {"short of free space by more",
         {{20, 100}, {10, 100}, {8, 100}, {0, 100}},
         1000,
         1'999'999'850,
         {8, 0}},
        {"no free-space figure", {{20, 100}, {10, 100}, {0, 100}}, 300, std::nullopt, {20, 10, 0}},
        {"no free-space figure, over maxBytes", {{20, 100}, {10, 100}, {0, 100}}, 250, std::nullopt, {10, 0}},
        {"the newest seven days stay", {{7, 10}, {6, 1000}, {3, 1000}, {0, 1000}}, 0, 0, {6, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture folder, so the days left by the previous case must go first.
        fs::remove_all(root);
        for (const auto& [age, bytes] : c.days)
            makeDay(age, bytes);
        fs::create_directories(root / "tmp" / "old");

        bool probed = false;
        // This probe answers 0 free bytes, so if prune used it instead of the function it is
        // given, days would vanish that the case expects to stay.
        RawArchive archive(root, [&](const fs::path&) -> std::optional<int64_t> {
            probed = true;
            return 0;
        });
        CapturedStream log(STDERR_FILENO);  // where the core's log lines go by default
        archive.prune(march7, 90, c.maxBytes, [&] { return c.free; });
        EXPECT_EQ(agesLeft(), c.left);
        // One line for each day that went early, none for the days that went for their age.
        size_t early = 0;
        for (const auto& [age, bytes] : c.days) {
            // A day counts as early if it is missing afterwards although it was no older than 90
            // days.
            early += age <= 90 && std::find(c.left.begin(), c.left.end(), age) == c.left.end();
        }
        const std::string lines = log.text();
        EXPECT_EQ(size_t(std::count(lines.begin(), lines.end(), '\n')), early) << lines;
        EXPECT_TRUE(fs::exists(root / "tmp" / "old"));
        EXPECT_FALSE(probed) << "the disk was asked although a free-space function was given";
    }
}

TEST_F(RawArchiveTest, PruneAsksTheDiskWhenGivenNoFigureAndLogsEachEarlyRemoval) {
    for (int age : {30, 12, 9, 6, 0})
        makeDay(age, 100);
    fs::path asked;
    RawArchive archive(root, [&](const fs::path& path) -> std::optional<int64_t> {
        asked = path;
        // Day 30's own 100 bytes don't count towards the shortage: day 12 brings it from 150 to
        // 50, and day 9 covers the rest. If they counted, day 9 would have stayed.
        return 1'999'999'850;  // 150 bytes short
    });
    CapturedStream log(STDERR_FILENO);  // where the core's log lines go by default
    archive.prune(march7, 20, RawArchive::maxBytes);
    const std::string lines = log.text();

    EXPECT_EQ(asked, root);
    EXPECT_EQ(agesLeft(), (std::vector<int>{6, 0}));
    // Day 30 went for its age, without a line; days 9 and 12 went early.
    EXPECT_EQ(lines,
              "2026-03-07 raw answers: 2026-02-23 removed early to keep the archive small\n"
              "2026-03-07 raw answers: 2026-02-26 removed early to keep the archive small\n");
}

TEST_F(RawArchiveTest, PruneStopsAtAFailedListingOrRemoval) {
    writeFile(folder / "not-a-folder", "x");
    // A root that is a plain file is an error, whereas a missing one is accepted.
    EXPECT_EQ(errnoOf([&] { RawArchive(folder / "not-a-folder").prune(march7, 90, 0, [] { return 0; }); }),
              ENOTDIR);

    // The superuser isn't held back by folder modes, so the removal below would succeed; the check
    // above still runs for everyone.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root removes folders whatever their mode";
    }
    makeDay(100, 1);
    makeDay(95, 1);
    makeDay(0, 1);
    const fs::path locked = root / march7.adding(-100).string() / "ios";
    // Without write permission on this folder, what lies in it can't be removed, so the removal of
    // day 100 fails.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);

    RawArchive archive(root);
    EXPECT_EQ(errnoOf([&] { archive.prune(march7, 90, RawArchive::maxBytes, [] { return std::nullopt; }); }),
              EACCES);
    // The mode goes back before the listing, and it has to, since the teardown restores only the
    // top folder and could not clear this one.
    fs::permissions(locked, fs::perms::owner_all);
    // Day 95 was also past its 90 days but is still there: the first failure ends the prune
    // instead of moving on to the next day.
    EXPECT_EQ(agesLeft(), (std::vector<int>{100, 95, 0}));
}
