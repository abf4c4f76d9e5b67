#pragma once
// Reads the developer's own apps for the apps page's catalogue: at most one Apple list and one Google
// Play list. Each list comes from the developer's store account when one is set up and sees apps;
// otherwise from the public developer page of the first own released app in that store. An account
// list replaces the page entirely; lists are never merged.
//
// The reader never fails: a source that cannot be read (no keys, the network, a refused sign-in, an
// unreadable answer) yields nothing and the next source is tried. A cancelled task still ends it with
// CancellationError. It keeps nothing between calls, writes nothing, and runs its sources and requests
// one after another on the caller's thread. The public store pages go through the shared fetcher
// (background patience, circuit keyed by host); the account APIs go straight to the transport.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Catalogue/CatalogueApp.h"
#include "QuorvelCore/DeveloperAccounts/ASCCredentials.h"
#include "QuorvelCore/GooglePlay/PlayServiceAccount.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"

namespace quorvel {

class Fetcher;
class HTTPTransport;
struct HTTPRequest;

struct CatalogueReader {
    // The App Store Connect keys to try, in order. May be called from any thread.
    using Keys = std::function<std::vector<ASCCredentials>()>;
    // The Google Play service account, when one is stored. May be called from any thread.
    using ServiceAccount = std::function<std::optional<PlayServiceAccount>()>;
    using Clock = std::function<Instant()>;

    // Account apps looked up in one request.
    static constexpr size_t lookupChunk = 150;
    // The most pages of the Google Play account read.
    static constexpr int playAccountPages = 20;

    std::shared_ptr<Fetcher> fetcher;
    std::shared_ptr<HTTPTransport> transport;
    Keys ascAccounts;
    ServiceAccount playAccount;
    Clock now;

    CatalogueReader(std::shared_ptr<Fetcher> fetcher, std::shared_ptr<HTTPTransport> transport,
                    Keys ascAccounts = storedKeys, ServiceAccount playAccount = storedServiceAccount,
                    Clock now = quorvel::now);

    // The lists read, and whether a source could not be read because the computer was offline.
    struct Reading {
        std::vector<CatalogueList> lists{};
        bool offline = false;
    };

    // The Apple list first when there is one, then the Google Play list. `yourApps` are the user's own
    // tracked apps in the order to try them; `country` and `language` are those of the user's locale.
    Reading read(const std::vector<TrackedApp>& yourApps, std::string_view country,
                 std::string_view language) const;

    // Every readable App Store Connect key of the secret store; none when they cannot be read.
    static std::vector<ASCCredentials> storedKeys();
    // The stored Google Play service account; none when it cannot be read.
    static std::optional<PlayServiceAccount> storedServiceAccount();

    // By name as people read lists (case ignored, numbers by value); equal names keep their order.
    static void sortByName(std::vector<CatalogueApp>& apps);

  private:
    // Each sets `offline` when a request of the source found the computer offline.
    std::optional<CatalogueList> appleFromAccounts(std::string_view country, bool& offline) const;
    std::optional<CatalogueList> appleFromPage(const std::string& app, std::string_view country,
                                               bool& offline) const;
    std::optional<CatalogueList> playFromAccount(bool& offline) const;
    std::optional<CatalogueList> playFromPage(const std::string& package, std::string_view country,
                                              std::string_view language, bool& offline) const;
    // The body of a successful fetch; none for any other outcome.
    std::optional<std::string> fetched(const HTTPRequest& request, bool& offline) const;
};

}  // namespace quorvel
