/*
 * Finds the page name of an App Store app and keeps it, so that later calls need no request. The
 * settings are asked first, then the store's lookup answer is read by ListingArchive::slug, and a
 * name found there is written back under the same key. A failed request gives no name, while a
 * failed settings read or write does not stop the lookup from answering.
 */
#include "QuorvelCore/Listings/HistoryJob.h"

#include <fmt/format.h>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Listings/ListingArchive.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Web/HTTPTransport.h"

namespace quorvel {

std::string HistoryJob::slugSetting(const std::string& storeID) {
    return "history.slug." + storeID;
}

std::optional<std::string> HistoryJob::slug(const TrackedApp& app, const QuorvelDatabase& db,
                                            HTTPTransport& transport) {
    const std::string key = slugSetting(app.storeID);
    try {
        if (std::optional<std::string> kept = SettingStore::setting(db, key))
            return kept;
    } catch (const Error&) {
        // An unreadable setting is no kept name: the store is asked instead.
    }
    const std::string url =
        fmt::format("https://{}/lookup?id={}&country=us", StoreHosts::iTunesLookup, app.storeID);
    // The store id enters the address as it stands, so one that breaks the address ends here,
    // before any request.
    if (!WebAddress::isWebAddress(url))
        return std::nullopt;
    HTTPResponse response;
    try {
        response = transport.send(HTTPRequest{url, "GET", {{"User-Agent", ListingArchive::userAgent()}}});
    } catch (const TransportError&) {
        // Also a cancelled task: the archive reading that follows stops at its first step.
        return std::nullopt;
    }
    if (response.status != 200)
        return std::nullopt;
    std::optional<std::string> found = ListingArchive::slug(response.body);
    // A missing name is not remembered: nothing is written, so the next call asks the store again.
    if (!found)
        return std::nullopt;
    try {
        SettingStore::setSetting(db, key, *found);
    } catch (const Error&) {
        // Kept next time instead.
    }
    return found;
}

}  // namespace quorvel
