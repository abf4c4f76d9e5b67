/*
 * Gives each store app one file name in a folder and fills that folder with pictures downloaded
 * from the stores' image hosts. fetchMissing first chooses the icons on the calling thread and
 * groups them by host, then starts one child task per group; each child fetches its icons in turn
 * and passes good answers to save. The name built by file decides both where save writes and what
 * has and fetchMissing regard as already stored, so changing it makes existing icons look missing.
 */
#include "QuorvelCore/Web/Icons/IconCache.h"

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <system_error>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/SHA256.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelCore/Web/Icons/ImageHeader.h"

namespace quorvel {

namespace {

// Hex digits of the id's digest that tell apart ids which clean to the same text.
constexpr size_t digestDigits = 16;

bool isSafe(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

bool isIcon(std::string_view image) {
    const std::optional<ImageHeader::ImageSize> size = ImageHeader::size(image);
    return size && size->width >= IconCache::smallestSide && size->height >= IconCache::smallestSide;
}

// The character before the matched ending must be a dot: "a.example.com" is under "example.com",
// but "badexample.com" is not. Letter case counts, so the host has to arrive in lower case.
bool isUnder(std::string_view host, std::string_view domain) {
    if (host == domain)
        return true;
    return host.size() > domain.size() && host.ends_with(domain) &&
           host[host.size() - domain.size() - 1] == '.';
}

}  // namespace

std::filesystem::path IconCache::file(Store store, std::string_view storeID) const {
    std::string kept;
    for (char c : storeID) {
        if (isSafe(c))
            kept += c;
    }
    // "../x" has become "..x" by now and ends as "x". An id of nothing but dots finds no first
    // character and becomes empty, leaving the digest to name it.
    const size_t firstKept = kept.find_first_not_of('.');
    kept.erase(0, firstKept == std::string::npos ? kept.size() : firstKept);

    std::string name = std::string(storedValue(store)) + "-" + kept;
    // The digest is taken from the original id, not the cleaned one, so "../x" becomes "x~" plus
    // 16 digits while plain "x" stays bare. As "~" is not a safe character, an id that is kept
    // whole can never imitate a digested name.
    if (kept != storeID)
        name += "~" + SHA256::hex(storeID).substr(0, digestDigits);
    return directory / name;
}

bool IconCache::has(Store store, std::string_view storeID) const {
    try {
        // With an error code, exists answers false on a file system error instead of throwing; the
        // catch is there for building the name.
        std::error_code ignored;
        return std::filesystem::exists(file(store, storeID), ignored);
    } catch (...) {
        logUnexpected("Icons: the cache's file name");
        return false;  // no digest for the name: libcrypto itself failed
    }
}

void IconCache::save(std::string_view image, Store store, std::string_view storeID) const {
    // Checked before the folder is created, so a refused picture leaves no trace on disk.
    if (!isIcon(image))
        throw Failure::notAnImage();
    Files::createOwnerOnlyFolder(directory);
    Files::writeAtomically(file(store, storeID), image);
}

HTTPRequest IconCache::request(std::string url) {
    return HTTPRequest{
        std::move(url), "GET", {{"User-Agent", std::string(StoreConstants::safariUA)}}, std::nullopt};
}

bool IconCache::isFetchable(std::string_view url) {
    if (!WebAddress::isWebAddress(url))
        return false;
    // The parts are read without a test, which relies on isWebAddress accepting only addresses
    // that WebAddress::parts can split. The "@" is refused because text before it is user
    // information, although it can look like the host.
    const std::optional<WebAddress::Parts> parts = WebAddress::parts(url);
    if (lowercased(parts->scheme) != "https" || parts->authority.find('@') != std::string_view::npos)
        return false;
    // Lower-cased because isUnder compares exactly, while host() returns the host as written.
    const std::string host = lowercased(HTTPRequest{std::string(url), "GET", {}}.host());
    if (isUnder(host, StoreHosts::appStoreImageDomain))
        return true;
    for (std::string_view domain : StoreHosts::googlePlayImageDomains) {
        if (isUnder(host, domain))
            return true;
    }
    return false;
}

int64_t IconCache::fetchMissing(const std::vector<IconWanted>& wanted, const Fetcher& fetcher,
                                int64_t limit) const {
    if (limit <= 0)
        return 0;

    // Hosts in the order they are first met; within a host, the order of the list.
    std::vector<std::vector<const IconWanted*>> groups;
    try {
        std::set<std::filesystem::path> seen;
        std::map<std::string, size_t> groupOfHost;
        int64_t kept = 0;
        for (const IconWanted& icon : wanted) {
            if (kept >= limit)
                break;
            if (!isFetchable(icon.url))
                continue;
            std::filesystem::path path = file(icon.store, icon.storeID);
            std::error_code ignored;
            // The order matters: path is moved into seen only after exists has used it. A second
            // entry for the same app is skipped even when its address differs, but an entry
            // refused by isFetchable never gets this far and so does not block a later one.
            if (std::filesystem::exists(path, ignored) || !seen.insert(std::move(path)).second)
                continue;
            ++kept;
            const std::string host = HTTPRequest{icon.url, "GET", {}}.host();
            // A new host receives the index of the group appended just below: the first host gets
            // 0, the second 1. The two steps must stay together, or the indexes no longer match
            // the groups.
            auto [found, added] = groupOfHost.try_emplace(host, groups.size());
            if (added)
                groups.emplace_back();
            groups[found->second].push_back(&icon);
        }
    } catch (...) {
        logUnexpected("Icons: the hosts");
        return 0;
    }

    // Each child writes only its own slot; the slots are added once every child has ended.
    std::vector<int64_t> written(groups.size(), 0);
    try {
        TaskGroup children;
        for (size_t g = 0; g < groups.size(); ++g) {
            // Captures references to elements of groups and written, so neither vector may grow
            // once the first child has started.
            children.spawn([this, &fetcher, &group = groups[g], &count = written[g]] {
                for (const IconWanted* icon : group) {
                    // A fetch cut short by cancellation comes back as failed, which moves on to
                    // the next icon; this test is what then ends the loop.
                    if (Task::isCancelled())
                        return;
                    const FetchOutcome outcome =
                        fetcher.fetch(request(icon->url), std::nullopt, Fetcher::Patience::background);
                    if (outcome.kind == FetchOutcome::Kind::offline)
                        return;
                    if (outcome.kind != FetchOutcome::Kind::ok)
                        continue;
                    try {
                        save(outcome.response.body, icon->store, icon->storeID);
                        // Counted only after save returns, so refused pictures and failed writes
                        // are left out.
                        ++count;
                    } catch (...) {
                        logUnexpected("Icons: a picture");
                        // Not a picture, or the folder or file could not be written: left for later.
                    }
                }
            });
        }
        children.wait();
    } catch (...) {
        logUnexpected("Icons: the fetch");
        // Only starting a child can fail here; the group has joined every child that started.
    }

    // Reached after a failed start too, so files written by the children that did start still
    // count.
    int64_t total = 0;
    for (int64_t count : written)
        total += count;
    return total;
}

}  // namespace quorvel
