#include "QuorvelCore/Web/Icons/IconCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "QuorvelCore/Base/Files.h"
#include "support/IconFetchRig.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"
#include "support/Values.h"

namespace fs = std::filesystem;

namespace IconCacheTests {

using namespace quorvel;
using namespace quorvel::icontests;

std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << "cannot read " << path;
    std::ostringstream out;
    out << file.rdbuf();
    return out.str();
}

std::string picture(const std::string& name) {
    return readFile(fs::path(quorvel::testpaths::fixtures()) / "images" / name);
}

const std::string icon = picture("icon-16x16.png");
const std::string narrow = picture("narrow-15x200.png");

// Addresses on the stores' image hosts.
std::string apple(const std::string& name) {
    return "https://is1-ssl.mzstatic.com/image/thumb/Purple/v4/" + name + "/128x128bb.png";
}
std::string play(const std::string& name) {
    return "https://play-lh.googleusercontent.com/" + name + "=s128";
}

std::vector<std::string> names(const fs::path& folder) {
    std::vector<std::string> found;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
}

// --- File names -------------------------------------------------------------------------------------

TEST(IconCache, FileNamesOfCleanIdsAreTheStoreAndTheId) {
    const IconCache cache(fs::path("/data/icons"));
    struct Case {
        Store store;
        std::string storeID;
        std::string name;
    };
    const std::vector<Case> cases = {
        {Store::googlePlay, "com.example.app", "android-com.example.app"},
        {Store::appStore, "284882215", "ios-284882215"},
        {Store::iPad, "284882215", "ipad-284882215"},
        {Store::mac, "497799835", "mac-497799835"},
        {Store::googlePlay, "com.Example_app-2", "android-com.Example_app-2"},
        {Store::appStore, "", "ios-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cache.file(c.store, c.storeID), fs::path("/data/icons") / c.name) << c.storeID;
}

TEST(IconCache, IdsThatNeedCleaningKeepTheirSafePartAndAMarkOfTheirOwn) {
    const IconCache cache(fs::path("/data/icons"));
    struct Case {
        std::string storeID;
        std::string cleaned;  // what the name holds before its "~" mark
    };
    const std::vector<Case> cases = {
        {"../x", "ios-x"},
        {"..x", "ios-x"},
        {"/x", "ios-x"},
        {"x/", "ios-x"},
        {"x y", "ios-xy"},
        {".hidden", "ios-hidden"},
        {"..", "ios-"},
        {"日本語", "ios-"},
        {"caf\xC3\xA9", "ios-caf"},
        {std::string("a\0b", 3), "ios-ab"},
    };
    std::set<fs::path> files = {cache.file(Store::appStore, "x"), cache.file(Store::appStore, "")};
    for (const Case& c : cases) {
        const fs::path file = cache.file(Store::appStore, c.storeID);
        EXPECT_EQ(file.parent_path(), fs::path("/data/icons")) << c.storeID;
        const std::string name = file.filename().string();
        ASSERT_EQ(name.size(), c.cleaned.size() + 17) << name;
        EXPECT_EQ(name.substr(0, c.cleaned.size() + 1), c.cleaned + "~") << c.storeID;
        EXPECT_EQ(name.substr(c.cleaned.size() + 1).find_first_not_of("0123456789abcdef"), std::string::npos)
            << name;
        EXPECT_EQ(cache.file(Store::appStore, c.storeID), file) << "the same id, the same file";
        EXPECT_TRUE(files.insert(file).second) << c.storeID << " shares a file";
    }
}

TEST(IconCache, HasTellsWhetherTheFileExists) {
    TempFolder temp;
    const IconCache cache(temp.path() / "icons");
    EXPECT_FALSE(cache.has(Store::appStore, "1"));
    cache.save(icon, Store::appStore, "1");
    EXPECT_TRUE(cache.has(Store::appStore, "1"));
    EXPECT_FALSE(cache.has(Store::iPad, "1"));
}

// --- Saving -----------------------------------------------------------------------------------------

TEST(IconCache, SaveWritesTheBytesAsTheyAreIntoANewFolder) {
    TempFolder temp;
    const IconCache cache(temp.path() / "data" / "icons");
    cache.save(icon, Store::googlePlay, "com.example.app");
    EXPECT_EQ(readFile(temp.path() / "data" / "icons" / "android-com.example.app"), icon);
    EXPECT_EQ(names(cache.directory), std::vector<std::string>{"android-com.example.app"})
        << "no temporary file is left behind";
}

TEST(IconCache, SaveRefusesWhatIsNoPictureOfAtLeast16By16) {
    TempFolder temp;
    const IconCache cache(temp.path() / "icons");
    const std::vector<std::pair<const char*, std::string>> refused = {
        {"15 x 200 png", narrow},
        {"html", "<html><body>Not Found</body></html>"},
        {"empty", ""},
        {"cut png", icon.substr(0, 20)},
    };
    for (const auto& [name, bytes] : refused) {
        const auto error = testvalues::thrown<IconCache::Failure>(
            [&, &bytes = bytes] { cache.save(bytes, Store::appStore, "1"); });
        ASSERT_TRUE(error) << name;
        EXPECT_EQ(error->value(), IconCache::Failure::Case::notAnImage) << name;
    }
    EXPECT_FALSE(fs::exists(cache.directory)) << "nothing is written, not even the folder";

    cache.save(icon, Store::appStore, "1");
    EXPECT_THROW(cache.save(narrow, Store::appStore, "1"), IconCache::Failure);
    EXPECT_EQ(readFile(cache.file(Store::appStore, "1")), icon) << "a refused picture leaves the older file";
}

TEST(IconCache, SaveReplacesAnOlderIcon) {
    TempFolder temp;
    const IconCache cache(temp.path());
    cache.save(icon, Store::mac, "7");
    const std::string newer = icon + "trailing bytes the server sent";
    cache.save(newer, Store::mac, "7");
    EXPECT_EQ(readFile(cache.file(Store::mac, "7")), newer);
}

TEST(IconCache, SaveThrowsTheFileSystemsError) {
    TempFolder temp;
    Files::writeAtomically(temp.path() / "icons", "a file where the folder should be");
    const IconCache cache(temp.path() / "icons");
    EXPECT_THROW(cache.save(icon, Store::appStore, "1"), FileError);
}

// --- Which addresses are fetched --------------------------------------------------------------------

TEST(IconCache, FetchesOnlyHTTPSAddressesOnTheStoresImageHosts) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://is1-ssl.mzstatic.com/image/thumb/a/128x128bb.png", true},
        {"https://mzstatic.com/x.png", true},
        {"HTTPS://IS4-SSL.MZSTATIC.COM/x.png", true},
        {"https://play-lh.googleusercontent.com/abc=s128", true},
        {"https://lh3.ggpht.com/abc=s128", true},
        {"https://is1-ssl.mzstatic.com:443/x.png", true},
        {"http://is1-ssl.mzstatic.com/x.png", false},
        {"ftp://is1-ssl.mzstatic.com/x.png", false},
        {"https://evilmzstatic.com/x.png", false},
        {"https://mzstatic.com.evil.example/x.png", false},
        {"https://evil.example/mzstatic.com/x.png", false},
        {"https://evil.example/?u=https://mzstatic.com/x.png", false},
        {"https://is1-ssl.mzstatic.com@evil.example/x.png", false},
        {"https://user@is1-ssl.mzstatic.com/x.png", false},
        {"https://127.0.0.1/x.png", false},
        {"https://[::1]/x.png", false},
        {"https://is1-ssl.mzstatic.com/a b.png", false},
        {"https://evil.example\\@mzstatic.com/x.png", false},
        {"is1-ssl.mzstatic.com/x.png", false},
        {"", false},
    };
    for (const auto& [url, fetchable] : cases)
        EXPECT_EQ(IconCache::isFetchable(url), fetchable) << url;
}

// --- Fetching the missing icons ---------------------------------------------------------------------

TEST(IconCache, FetchMissingDownloadsAndWritesEachMissingIcon) {
    TempFolder temp;
    const IconCache cache(temp.path() / "icons");
    FetchRig rig({{apple("a"), answer(icon)}, {play("b"), answer(icon + "b")}});
    const std::vector<IconWanted> wanted = {{Store::appStore, "1", apple("a")},
                                            {Store::googlePlay, "com.b", play("b")}};

    EXPECT_EQ(cache.fetchMissing(wanted, *rig.fetcher, 10), 2);
    EXPECT_EQ(readFile(cache.file(Store::appStore, "1")), icon);
    EXPECT_EQ(readFile(cache.file(Store::googlePlay, "com.b")), icon + "b");

    for (const HTTPRequest& request : rig.transport->sent()) {
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(
            request.headers,
            (std::map<std::string, std::string>{{"User-Agent", std::string(StoreConstants::safariUA)}}));
        EXPECT_EQ(request.body, std::nullopt);
    }
    EXPECT_EQ(rig.transport->sent().size(), 2u);

    EXPECT_EQ(cache.fetchMissing(wanted, *rig.fetcher, 10), 0) << "icons on disk are never requested again";
    EXPECT_EQ(rig.transport->sent().size(), 2u);
}

TEST(IconCache, FetchMissingWithoutALimitSendsNothing) {
    TempFolder temp;
    const IconCache cache(temp.path());
    FetchRig rig({{apple("a"), answer(icon)}});
    for (int64_t limit : {0, -1})
        EXPECT_EQ(cache.fetchMissing({{Store::appStore, "1", apple("a")}}, *rig.fetcher, limit), 0) << limit;
    EXPECT_TRUE(rig.transport->sent().empty());
}

TEST(IconCache, TheLimitCountsOnlyIconsThatAreMissing) {
    TempFolder temp;
    const IconCache cache(temp.path());
    cache.save(icon, Store::appStore, "1");
    cache.save(icon, Store::appStore, "2");
    FetchRig rig({{apple("1"), answer(icon)},
                  {apple("2"), answer(icon)},
                  {apple("3"), answer(icon)},
                  {apple("4"), answer(icon)},
                  {apple("5"), answer(icon)}});
    std::vector<IconWanted> wanted;
    for (const char* id : {"1", "2", "3", "4", "5"})
        wanted.push_back({Store::appStore, id, apple(id)});

    EXPECT_EQ(cache.fetchMissing(wanted, *rig.fetcher, 2), 2);
    EXPECT_EQ(rig.transport->sentURLs(), (std::vector<std::string>{apple("3"), apple("4")}));
    EXPECT_FALSE(cache.has(Store::appStore, "5"));
}

TEST(IconCache, EntriesOfOneFileAreFetchedOnce) {
    TempFolder temp;
    const IconCache cache(temp.path());
    FetchRig rig({{apple("a"), answer(icon)}, {apple("b"), answer(icon + "b")}});
    const std::vector<IconWanted> wanted = {{Store::appStore, "1", apple("a")},
                                            {Store::appStore, "1", apple("b")},
                                            {Store::iPad, "1", apple("b")}};
    EXPECT_EQ(cache.fetchMissing(wanted, *rig.fetcher, 10), 2);
    EXPECT_EQ(rig.transport->sentURLs(), (std::vector<std::string>{apple("a"), apple("b")}));
    EXPECT_EQ(readFile(cache.file(Store::appStore, "1")), icon);
}

TEST(IconCache, AddressesOffTheImageHostsAreSkippedAndNotCounted) {
    TempFolder temp;
    const IconCache cache(temp.path());
    const std::string elsewhere = "https://tracker.example/icon.png";
    const std::string plain = "http://is1-ssl.mzstatic.com/image/thumb/x/128x128bb.png";
    FetchRig rig({{elsewhere, answer(icon)}, {plain, answer(icon)}, {apple("c"), answer(icon)}});
    const std::vector<IconWanted> wanted = {
        {Store::appStore, "1", elsewhere}, {Store::appStore, "2", plain}, {Store::appStore, "1", apple("c")}};
    EXPECT_EQ(cache.fetchMissing(wanted, *rig.fetcher, 1), 1);
    EXPECT_EQ(rig.transport->sentURLs(), std::vector<std::string>{apple("c")});
    EXPECT_TRUE(cache.has(Store::appStore, "1"));
}

TEST(IconCache, AFailedOrUnfitDownloadSkipsOnlyThatIcon) {
    TempFolder temp;
    const IconCache cache(temp.path());
    FetchRig rig({{apple("gone"), status(404)},
                  {apple("page"), answer("<html>moved</html>")},
                  {apple("tiny"), answer(narrow)},
                  {apple("good"), answer(icon)}});
    const std::vector<IconWanted> wanted = {{Store::appStore, "1", apple("gone")},
                                            {Store::appStore, "2", apple("page")},
                                            {Store::appStore, "3", apple("tiny")},
                                            {Store::appStore, "4", apple("good")}};
    EXPECT_EQ(cache.fetchMissing(wanted, *rig.fetcher, 10), 1);
    EXPECT_EQ(rig.transport->sent().size(), 4u);
    EXPECT_EQ(names(temp.path()), std::vector<std::string>{"ios-4"});
}

TEST(IconCache, AFolderThatCannotBeWrittenSkipsEveryIconQuietly) {
    TempFolder temp;
    Files::writeAtomically(temp.path() / "icons", "a file where the folder should be");
    const IconCache cache(temp.path() / "icons");
    FetchRig rig({{apple("a"), answer(icon)}, {play("b"), answer(icon)}});
    EXPECT_EQ(cache.fetchMissing({{Store::appStore, "1", apple("a")}, {Store::googlePlay, "b", play("b")}},
                                 *rig.fetcher, 10),
              0);
    EXPECT_EQ(rig.transport->sent().size(), 2u);
}

TEST(IconCache, OfflineStopsOnlyTheHostThatMetIt) {
    TempFolder temp;
    const IconCache cache(temp.path());
    FetchRig rig({{apple("1"), answer(icon)},
                  {apple("2"), failure(TransportError::Code::notConnectedToInternet)},
                  {apple("3"), answer(icon)},
                  {play("4"), answer(icon)},
                  {play("5"), answer(icon)}});
    const std::vector<IconWanted> wanted = {
        {Store::appStore, "1", apple("1")},  {Store::appStore, "2", apple("2")},
        {Store::googlePlay, "4", play("4")}, {Store::appStore, "3", apple("3")},
        {Store::googlePlay, "5", play("5")},
    };
    EXPECT_EQ(cache.fetchMissing(wanted, *rig.fetcher, 10), 3);
    const std::vector<std::string> sent = rig.transport->sentURLs();
    EXPECT_EQ(std::set<std::string>(sent.begin(), sent.end()),
              (std::set<std::string>{apple("1"), apple("2"), play("4"), play("5")}));
    EXPECT_FALSE(cache.has(Store::appStore, "3")) << "left for another call";
}

TEST(IconCache, HostsDownloadSideBySideAndEachHostOneAtATime) {
    TempFolder temp;
    const IconCache cache(temp.path());
    std::map<std::string, Reply> replies;
    std::vector<IconWanted> wanted;
    for (const std::string id : {"1", "2", "3"}) {
        replies[apple(id)] = answer(icon);
        replies[play(id)] = answer(icon);
        wanted.push_back({Store::appStore, id, apple(id)});
        wanted.push_back({Store::googlePlay, id, play(id)});
    }
    FetchRig rig(replies);

    // Each host's first request waits until the other host's first request has arrived: a cache that
    // fetched the hosts one after the other would leave it waiting out its time.
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, int> inFlight;
    std::set<std::string> started;
    int mostAtOnceOnOneHost = 0;
    bool metTheOtherHost = true;
    rig.transport->onSend = [&](const HTTPRequest& request) {
        const std::string host = request.host();
        std::unique_lock lock(mutex);
        mostAtOnceOnOneHost = std::max(mostAtOnceOnOneHost, ++inFlight[host]);
        started.insert(host);
        changed.notify_all();
        if (started.size() < 2 &&
            !changed.wait_for(lock, std::chrono::seconds(5), [&] { return started.size() == 2; }))
            metTheOtherHost = false;
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        lock.lock();
        --inFlight[host];
    };

    EXPECT_EQ(cache.fetchMissing(wanted, *rig.fetcher, 10), 6);
    EXPECT_TRUE(metTheOtherHost);
    EXPECT_EQ(mostAtOnceOnOneHost, 1);
}

}  // namespace IconCacheTests
