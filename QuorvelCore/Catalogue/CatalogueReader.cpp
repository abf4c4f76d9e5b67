/*
 * Builds the lists of a developer's apps to choose from, at most one for Apple's stores and one
 * for Google Play. For each, read tries the user's account first and falls back to the public
 * developer page of an app they already have. A step that fails or finds nothing gives no value,
 * which moves read on to the next way. The steps share one offline flag, which they set and do not
 * clear, so it can be true even beside lists that were read.
 */
#include "QuorvelCore/Catalogue/CatalogueReader.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Base/StandardOrder.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/ValidUTF8.h"
#include "QuorvelCore/Catalogue/DeveloperCatalogue.h"
#include "QuorvelCore/DeveloperAccounts/ASCAccounts.h"
#include "QuorvelCore/DeveloperAccounts/ASCError.h"
#include "QuorvelCore/DeveloperAccounts/AppStoreConnectClient.h"
#include "QuorvelCore/GooglePlay/PlayAuth.h"
#include "QuorvelCore/GooglePlay/PlayDetails.h"
#include "QuorvelCore/GooglePlay/PlayError.h"
#include "QuorvelCore/Secrets/KeychainStore.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelCore/Web/HTTPTransport.h"
#include "QuorvelCore/Web/Sleeper.h"

namespace quorvel {

namespace {

// A failed step yields nothing; a cancelled task is never taken for one, even when the cancellation
// reached the step as some other error (a transfer aborted by its progress callback).
template <typename Work>
auto orNothing(std::string_view where, Work&& work) {
    // The empty result has the type the work returns: no value for an optional, no elements for a
    // list or map. Work whose failure must differ from an empty answer therefore has to return an
    // optional.
    return orElse(where, std::forward<Work>(work), [](const std::exception_ptr&) {
        Task::checkCancellation();
        return std::invoke_result_t<Work&>{};
    });
}

CatalogueList sortedList(Store store, CatalogueList::Source source, std::vector<CatalogueApp> apps) {
    CatalogueReader::sortByName(apps);
    return CatalogueList{store, std::move(source), std::move(apps)};
}

}  // namespace

// ascAccounts and playAccount may be empty functions, meaning no account of that kind; now is
// called without a check once there is a Google Play account.
CatalogueReader::CatalogueReader(std::shared_ptr<Fetcher> fetcher, std::shared_ptr<HTTPTransport> transport,
                                 Keys ascAccounts, ServiceAccount playAccount, Clock now)
    : fetcher(std::move(fetcher)),
      transport(std::move(transport)),
      ascAccounts(std::move(ascAccounts)),
      playAccount(std::move(playAccount)),
      now(std::move(now)) {}

std::vector<ASCCredentials> CatalogueReader::storedKeys() {
    return ASCAccounts(std::make_shared<KeychainStore>()).all();
}

std::optional<PlayServiceAccount> CatalogueReader::storedServiceAccount() {
    return orNothing("The catalogue's Google Play service account",
                     [] { return PlayServiceAccount::load(PlayServiceAccount::account); });
}

void CatalogueReader::sortByName(std::vector<CatalogueApp>& apps) {
    // Stable, so apps of the same name keep the order in which the source gave them.
    std::stable_sort(apps.begin(), apps.end(), [](const CatalogueApp& a, const CatalogueApp& b) {
        return standardCompare(a.name, b.name) < 0;
    });
}

CatalogueReader::Reading CatalogueReader::read(const std::vector<TrackedApp>& yourApps,
                                               std::string_view country, std::string_view language) const {
    // Only the first released own app of a store is tried: its developer is the user's.
    auto firstReleased = [&](auto inStore) -> const TrackedApp* {
        // When several apps qualify, the order of yourApps decides.
        for (const TrackedApp& app : yourApps)
            if (inStore(app.store) && !app.isDraft())
                return &app;
        return nullptr;
    };
    Reading reading;
    bool& offline = reading.offline;
    std::vector<CatalogueList>& lists = reading.lists;

    std::optional<CatalogueList> apple = orNothing("The catalogue's App Store Connect accounts",
                                                   [&] { return appleFromAccounts(country, offline); });
    // Any store but Google Play will do, so a Mac app can lead to the developer too.
    if (!apple)
        if (const TrackedApp* app = firstReleased([](Store store) { return store != Store::googlePlay; }))
            apple = orNothing("The catalogue's App Store developer page",
                              [&] { return appleFromPage(app->storeID, country, offline); });
    if (apple)
        lists.push_back(std::move(*apple));

    std::optional<CatalogueList> play =
        orNothing("The catalogue's Google Play account", [&] { return playFromAccount(offline); });
    if (!play)
        if (const TrackedApp* app = firstReleased([](Store store) { return store == Store::googlePlay; }))
            play = orNothing("The catalogue's Google Play developer page",
                             [&] { return playFromPage(app->storeID, country, language, offline); });
    if (play)
        lists.push_back(std::move(*play));
    return reading;
}

std::optional<std::string> CatalogueReader::fetched(const HTTPRequest& request, bool& offline) const {
    FetchOutcome outcome = fetcher->fetch(request, std::nullopt, Fetcher::Patience::background);
    if (outcome.isOK())
        return std::move(outcome.response.body);
    // The caller sees no body whatever went wrong; this flag is the one trace it gets of the
    // reason.
    if (outcome.kind == FetchOutcome::Kind::offline)
        offline = true;
    // The fetcher answers a cancelled task as a failure.
    Task::checkCancellation();
    return std::nullopt;
}

std::optional<CatalogueList> CatalogueReader::appleFromAccounts(std::string_view country,
                                                                bool& offline) const {
    const std::vector<ASCCredentials> keys =
        ascAccounts ? orNothing("The catalogue's App Store Connect keys", ascAccounts)
                    : std::vector<ASCCredentials>{};
    // No list, not an empty one, so that read goes on to the developer page.
    if (keys.empty())
        return std::nullopt;

    std::vector<AppStoreConnectClient::SeenApp> seen;
    // Several keys can show the same app; the first one to do so wins.
    std::set<std::string> collected;
    const std::shared_ptr<Sleeper> sleeper = std::make_shared<SystemSleeper>();
    for (const ASCCredentials& key : keys) {
        // A key that fails is passed over: the other keys' apps are still listed.
        const std::vector<AppStoreConnectClient::SeenApp> apps =
            orNothing("The apps of an App Store Connect key", [&] {
                // orNothing swallows the error, so being offline has to be noted before the error
                // is thrown on.
                try {
                    return AppStoreConnectClient(key, transport, sleeper).allApps();
                } catch (const ASCError& error) {
                    if (error.kind() == ASCError::Kind::offline)
                        offline = true;
                    throw;
                }
            });
        for (const AppStoreConnectClient::SeenApp& app : apps)
            if (collected.insert(app.id).second)
                seen.push_back(app);
    }
    if (seen.empty())
        return std::nullopt;

    // The United States storefront first; the user's own country only fills in what it lacks.
    std::vector<std::string> countries = {"us"};
    const std::string own = lowercased(country);
    if (!own.empty() && own != "us")
        countries.push_back(own);
    std::map<std::string, LookupReading> readings;
    // Each round asks only for apps still without a reading. If "us" knows 2 of 3 apps, a user in
    // "de" causes a second round for the third; a user in "us" or without a country gets a single
    // round.
    for (const std::string& storefront : countries) {
        std::vector<std::string> missing;
        for (const AppStoreConnectClient::SeenApp& app : seen)
            if (!readings.contains(app.id))
                missing.push_back(app.id);
        // Lookups go out in slices of at most lookupChunk ids, and std::min keeps the last slice
        // inside the list. A chunk size of 50 would split 120 ids into 50, 50 and 20.
        for (size_t start = 0; start < missing.size(); start += lookupChunk) {
            const std::vector<std::string> chunk(
                missing.begin() + static_cast<std::ptrdiff_t>(start),
                missing.begin() + static_cast<std::ptrdiff_t>(std::min(missing.size(), start + lookupChunk)));
            const std::optional<std::string> body =
                fetched(ITunesLookup::request(chunk, storefront), offline);
            // The ids of a failed slice stay without a reading, so the next storefront, if there
            // is one, is asked for them again.
            if (!body)
                continue;
            for (auto& [id, reading] :
                 orNothing("A lookup of account apps", [&] { return ITunesLookup::parse(*body); }))
                readings.emplace(id, std::move(reading));
        }
    }
    // seen still holds the apps that no storefront answered for, so fromAccount gets them too,
    // without a reading.
    return sortedList(Store::appStore, CatalogueList::Source::account(),
                      DeveloperCatalogue::fromAccount(seen, readings));
}

// Takes two requests: the app's own lookup names its developer, and the developer's id then asks
// for the apps.
std::optional<CatalogueList> CatalogueReader::appleFromPage(const std::string& app, std::string_view country,
                                                            bool& offline) const {
    const std::optional<std::string> lookup = fetched(ITunesLookup::request({app}, country), offline);
    if (!lookup)
        return std::nullopt;
    const std::optional<DeveloperCatalogue::AppleDeveloper> developer =
        DeveloperCatalogue::parseAppleDeveloper(*lookup, app);
    if (!developer)
        return std::nullopt;
    const std::optional<std::string> listed =
        fetched(DeveloperCatalogue::appleRequest(developer->id, country), offline);
    if (!listed)
        return std::nullopt;
    // Wrapped in an optional so that a parse error comes back as no value; it ends the same way as
    // an answer without apps.
    std::optional<DeveloperCatalogue::AppleApps> read = orNothing("A developer's App Store apps", [&] {
        return std::optional<DeveloperCatalogue::AppleApps>(DeveloperCatalogue::parseApple(*listed));
    });
    if (!read || read->apps.empty())
        return std::nullopt;
    // A list that reaches the cap may have been cut off there, so it counts as complete only below
    // it: appleCap apps give false, one fewer gives true.
    const bool complete = static_cast<int64_t>(read->apps.size()) < DeveloperCatalogue::appleCap;
    return sortedList(
        Store::appStore,
        CatalogueList::Source::developerPage(read->developer.value_or(developer->name), complete),
        std::move(read->apps));
}

// Exchanges the service account for a token, then walks the account's pages with it. An account
// without apps gives no list, so read still tries the developer page.
std::optional<CatalogueList> CatalogueReader::playFromAccount(bool& offline) const {
    const std::optional<PlayServiceAccount> account =
        playAccount ? orNothing("The catalogue's Google Play service account", playAccount) : std::nullopt;
    if (!account)
        return std::nullopt;
    // Signing, the exchange and its answer: any failure leaves no token.
    const std::optional<std::string> token = orNothing("The Google Play reporting token", [&] {
        try {
            return std::optional<std::string>(
                PlayAuth::accessToken(*account, *transport, now(), DeveloperCatalogue::playReportingScope));
        } catch (const PlayError& error) {
            if (error.kind() == PlayError::Kind::offline)
                offline = true;
            throw;
        }
    });
    if (!token)
        return std::nullopt;

    std::vector<CatalogueApp> apps;
    std::set<std::string> collected;
    std::optional<std::string> pageToken;
    // Each page names the next through its token, and the first request goes out without one. The
    // loop ends at a page that names no successor, and after playAccountPages pages at the latest.
    for (int page = 0; page < playAccountPages; ++page) {
        // A page that fails drops the whole list: a part of an account is not its catalogue.
        std::optional<DeveloperCatalogue::PlayAccountPage> read =
            orNothing("A page of the Google Play account's apps", [&] {
                HTTPResponse response;
                try {
                    // Sent straight through the transport, not through fetched, so the offline
                    // case and the status have to be handled here.
                    response = transport->send(DeveloperCatalogue::playAccountRequest(*token, pageToken));
                } catch (const TransportError& error) {
                    if (error.code() == TransportError::Code::notConnectedToInternet)
                        offline = true;
                    throw;
                }
                // Another status is not an exception here, so it is turned into no value by hand
                // and drops the list as a thrown error does.
                if (response.status != 200)
                    return std::optional<DeveloperCatalogue::PlayAccountPage>();
                return std::optional(DeveloperCatalogue::parsePlayAccount(response.body));
            });
        if (!read)
            return std::nullopt;
        for (CatalogueApp& app : read->apps)
            if (collected.insert(app.storeID).second)
                apps.push_back(std::move(app));
        if (!read->next)
            break;
        pageToken = std::move(read->next);
    }
    if (apps.empty())
        return std::nullopt;
    return sortedList(Store::googlePlay, CatalogueList::Source::account(), std::move(apps));
}

// Goes from the app's details page to its developer's page. Parsing errors are not caught here;
// the orNothing around this call in read turns them into no list.
std::optional<CatalogueList> CatalogueReader::playFromPage(const std::string& package,
                                                           std::string_view country,
                                                           std::string_view language, bool& offline) const {
    const std::optional<std::string> details =
        fetched(PlayDetails::request(package, language, country), offline);
    if (!details)
        return std::nullopt;
    const std::optional<DeveloperCatalogue::PlayDeveloper> developer =
        DeveloperCatalogue::playDeveloper(repairedUTF8(*details));
    if (!developer)
        return std::nullopt;

    // An absent link, a failed fetch and a page without apps all look the same to the code below:
    // an empty list.
    auto apps = [&](const std::optional<std::string>& page) -> std::vector<CatalogueApp> {
        if (!page)
            return {};
        const std::optional<std::string> body =
            fetched(DeveloperCatalogue::playRequest(*page, country, language), offline);
        if (!body)
            return {};
        return DeveloperCatalogue::parsePlayDeveloper(repairedUTF8(*body));
    };
    // The showcase page is read only when the list page yields nothing, and is never known whole.
    std::vector<CatalogueApp> listed = apps(developer->list);
    bool complete = static_cast<int64_t>(listed.size()) < DeveloperCatalogue::playPageCap;
    if (listed.empty()) {
        listed = apps(developer->showcase);
        complete = false;
    }
    if (listed.empty())
        return std::nullopt;
    return sortedList(Store::googlePlay, CatalogueList::Source::developerPage(developer->name, complete),
                      std::move(listed));
}

}  // namespace quorvel
