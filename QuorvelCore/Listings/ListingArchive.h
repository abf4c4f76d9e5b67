#pragma once
// Reads how an app's public store page looked in the past from the web archive: lists the captures
// the archive's CDX index holds of the page (at most one per calendar month), fetches each capture
// not examined before, reads its listing (ArchivedListing) and stores it, and marks every examined
// capture in history_file (source "wayback"), so that a later call resumes where this one stopped.
//
// The archive is an outside party's free service: its requests bypass the shared Fetcher and go
// through this reader's own transport, its own pacer (one request every 4 to 5 s per instance, CDX
// queries and captures alike) and its own retry rule (two retries after 10 s and 30 s, for server
// refusals only). A value type: copies share the transport, the sleeper and the pacer.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Listings/ArchiveImport.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"

namespace quorvel {

class HTTPTransport;
class HostPacer;
class QuorvelDatabase;
class Sleeper;

class ListingArchive {
  public:
    // (examined, total), called from the importing thread; it returns before the next capture.
    using Progress = std::function<void(int64_t examined, int64_t total)>;

    // The seconds waited before the second and the third try of one request.
    static constexpr std::array<double, 2> retryWaits = {10.0, 30.0};
    static constexpr double pacingInterval = 4.0;
    static constexpr double pacingJitter = 1.0;
    // The history_file source of the captures.
    static constexpr std::string_view source = "wayback";

    ListingArchive(std::shared_ptr<HTTPTransport> transport, std::shared_ptr<Sleeper> sleeper);

    // Imports the app's captures not examined yet, oldest first, fetching at most `pages` of them
    // (0 or less fetches none). Writes "history.archive.total.<app id>" whenever the archive lists any
    // capture. A cancelled task stops before its next capture with `imported` and the counts so far.
    // Never throws: an app without an id is failed(unreadable); a database error ends the import
    // with failed(unreadable).
    ArchiveImport importHistory(const TrackedApp& app, const std::optional<std::string>& slug,
                                const QuorvelDatabase& db, int64_t pages,
                                const Progress& progress = {}) const;

    // The App Store slug in the first result's trackViewUrl of a lookup answer: the path component
    // just before the one made of "id" and digits, unless that is "app" or there is none.
    static std::optional<std::string> slug(std::string_view lookup);

    // The store-page addresses asked of the archive, without scheme, in order: Google Play's details
    // page; for Apple stores the App Store page and the older iTunes page ("?mt=8") with a slug, or
    // the slug-less App Store page without one. Always the "us" storefront.
    static std::vector<std::string> addresses(const TrackedApp& app, const std::optional<std::string>& slug);

    // Percent-encoding for the CDX query: Unicode letters, marks and numbers and "-._~/" stay, every
    // other character becomes its UTF-8 %XX escapes. Text that is not UTF-8 comes back unchanged.
    static std::string encode(std::string_view text);

    // The User-Agent of the archive's requests and of the page-name lookup before them:
    // "Keldra/<version> (+<the maker's web site>)".
    static std::string userAgent();

    // The setting holding the number of captures the archive listed for the app.
    static std::string totalSetting(int64_t appID);
    // The history_file id of a capture: the app id, ":" and the capture's time stamp.
    static std::string fileID(int64_t appID, std::string_view timestamp);

    // One capture of the archive.
    struct Capture {
        std::string timestamp;  // yyyyMMddHHmmss, as the archive writes it
        std::string original;   // the archived address, as the archive reports it
        int64_t rank = 0;       // the position of the address whose query listed it; lower wins
        bool operator==(const Capture&) const = default;
    };
    // The captures of the addresses, one per month (the first row seen for a month wins), oldest
    // first. Throws ArchiveImport::Failure, or CancellationError.
    std::vector<Capture> captures(const std::vector<std::string>& addresses) const;

  private:
    // The body, after at most three tries. Throws ArchiveImport::Failure, or CancellationError.
    std::string get(const std::string& url, bool capture) const;
    // One paced request; a capture that answers 404 is an empty page.
    std::string getOnce(const std::string& url, bool capture) const;

    std::shared_ptr<HTTPTransport> transport_;
    std::shared_ptr<Sleeper> sleeper_;
    std::shared_ptr<HostPacer> pacer_;
};

// For test failure messages.
std::ostream& operator<<(std::ostream& out, const ListingArchive::Capture& capture);

}  // namespace quorvel
