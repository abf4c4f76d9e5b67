#pragma once
// The App Store Connect API client for the developer's own apps: listings read and the name,
// subtitle and keyword fields written as unsubmitted edits.
//
// Every request goes through send() and ASCCall: a fresh ES256 token per attempt, a fixed allow-list of
// paths per method checked before anything is made (GET of apps, versions, app information and custom product
// pages; PATCH of the two localizations; nothing else, so nothing is ever submitted, created or
// deleted), up to three sends on 429 and 5xx with pauses of 2 s and 5 s. Requests go straight to the
// given transport, not through the shared fetcher. Nothing is logged and nothing is cached; an error
// never carries a body, a token or a key.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/DeveloperAccounts/ASCAccounts.h"
#include "QuorvelCore/DeveloperAccounts/ASCCredentials.h"
#include "QuorvelCore/DeveloperAccounts/ASCError.h"
#include "QuorvelCore/DeveloperAccounts/AppStoreConnectSeenApp.h"
#include "QuorvelCore/Records/AI/Proposal.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Listings/ListingSlot.h"

namespace quorvel {

class HTTPTransport;
class Sleeper;

// What the listing proposer needs of one locale: the live and draft keyword fields and the
// custom-product-page keywords a new field must keep.
struct ConnectReading {
    std::set<std::string> keep{};
    std::optional<std::string> live{};
    std::optional<std::string> liveVersion{};
    std::optional<std::string> draft{};
    std::optional<std::string> draftVersion{};

    bool operator==(const ConnectReading&) const = default;
};

// The slots written by an apply, in the order written.
struct PrepareReport {
    std::string versionString;
    std::string locale;
    std::vector<ListingSlot> fields;

    // Strings::Connect::prepared of the version, the locale and the fields' labels joined with ", ".
    std::string detail() const;
    bool operator==(const PrepareReport&) const = default;
};

class AppStoreConnectClient {
  public:
    using SeenApp = AppStoreConnectSeenApp;
    using Clock = std::function<Instant()>;

    // One element of a list answer: its id and its string-valued attributes.
    struct Resource {
        std::string id;
        std::map<std::string, std::string> attributes;

        // The attribute, or nothing.
        std::optional<std::string> attribute(const std::string& name) const;
        bool operator==(const Resource&) const = default;
    };

    struct Status {
        std::optional<std::string> version{};
        std::optional<std::string> versionState{};
        std::map<std::string, std::string> keywords{};
        std::optional<std::string> infoState{};
        std::map<std::string, std::set<std::string>> customPageKeywords{};

        bool operator==(const Status&) const = default;
    };

    struct PreparePlan {
        std::string versionString;
        std::string versionState;
        std::string locale;
        std::vector<ListingChange> changes;
        std::string versionID;
        std::string localizationID;
        std::optional<std::string> infoID{};
        std::optional<std::string> infoLocalizationID{};

        bool operator==(const PreparePlan&) const = default;
    };

    static inline const std::vector<std::string> onSaleStates = {"READY_FOR_DISTRIBUTION"};
    static inline const std::vector<std::string> approvedStates = {
        "ACCEPTED", "PENDING_DEVELOPER_RELEASE", "PENDING_APPLE_RELEASE", "PROCESSING_FOR_DISTRIBUTION"};
    static inline const std::vector<std::string> editableVersionStates = {"PREPARE_FOR_SUBMISSION",
                                                                          "DEVELOPER_REJECTED"};
    static inline const std::set<std::string> editableInfoStates = {"PREPARE_FOR_SUBMISSION",
                                                                    "DEVELOPER_REJECTED"};
    // The most pages listAll() reads.
    static constexpr int pagesAtMost = 25;

    AppStoreConnectClient(ASCCredentials credentials, std::shared_ptr<HTTPTransport> transport,
                          std::shared_ptr<Sleeper> sleeper, Clock now = quorvel::now);

    // --- Requests -------------------------------------------------------------------------------

    // The answer body of a 2xx answer. Throws ASCError (refusedByQuorvel before anything is made for a
    // request outside the allow-lists; offline for the transport's no-connection codes; the status
    // cases); other transport errors and a cancelled pause pass through unchanged.
    std::string send(const std::string& method, const std::string& path, const WebAddress::QueryItems& query,
                     const std::optional<std::string>& body) const;
    // One page: the caller's items, then "limit" = "200".
    std::vector<Resource> list(const std::string& path, const WebAddress::QueryItems& query) const;
    // Cursor page after cursor page, at most pagesAtMost pages (cut off silently).
    std::vector<Resource> listAll(const std::string& path, const WebAddress::QueryItems& query) const;
    // One page of the key's apps, by name in the user's locale (case-insensitive, numbers by value).
    std::vector<SeenApp> apps() const;
    // Every page of the key's apps, in answer order.
    std::vector<SeenApp> allApps() const;
    // Never throws.
    ASCAccounts::Sight sees(const std::string& appID) const;

    static bool allowed(std::string_view method, std::string_view path);
    // The first error's "detail", else its "title", else Strings::noDetail.
    static std::string detail(std::string_view body);

    // --- Listing reads --------------------------------------------------------------------------

    // "MAC_OS" for mac, "IOS" for every other store.
    static std::string platform(Store store);
    static bool infoIsEditable(const std::optional<std::string>& state);
    // The dated resource with the latest "createdDate" (the first on ties, the first when none is dated).
    static std::optional<Resource> newest(const std::vector<Resource>& resources);
    // The custom product page version with the greatest "version"; the last one when any is unreadable.
    static std::optional<Resource> latest(const std::vector<Resource>& resources);

    std::vector<Resource> versions(const std::string& appID, const std::vector<std::string>& states,
                                   const std::string& platform) const;
    std::optional<std::string> keywords(const std::string& versionID, const std::string& locale) const;
    ConnectReading reading(const std::string& appID, const std::string& locale, Store store) const;
    Status status(const std::string& appID, Store store) const;
    std::set<std::string> customPageKeywords(const std::string& appID, const std::string& locale) const;
    std::map<std::string, std::set<std::string>> customPageKeywordsByLocale(const std::string& appID) const;

    // --- Listing writes -------------------------------------------------------------------------

    // The changes of name, subtitle and keywords against what App Store Connect holds; writes nothing.
    PreparePlan plan(const Proposal& proposal, const std::string& appID) const;
    // Writes the plan's after texts: name and subtitle first, then keywords; a failed keyword write
    // puts the name and subtitle back (partlyWritten when that fails too).
    PrepareReport apply(const PreparePlan& plan) const;
    PrepareReport prepare(const Proposal& proposal, const std::string& appID) const;
    // One PATCH; an uncertain failure is checked by reading the resource back.
    void write(const std::string& path, const std::string& type, const std::string& id,
               const std::map<std::string, std::string>& attributes, const std::string& readBack) const;
    // Whether a failure may hide a write that took effect: a transport error, or server.
    static bool uncertain(const std::exception& error);

    const ASCCredentials& credentials() const { return credentials_; }

  private:
    ASCCredentials credentials_;
    std::shared_ptr<HTTPTransport> transport_;
    std::shared_ptr<Sleeper> sleeper_;
    Clock now_;
};

}  // namespace quorvel
