#pragma once
// What is particular to each source of a developer's app catalogue: the App Store developer lookup,
// the apps an App Store Connect key sees, the Google Play reporting account and the public Google Play
// developer pages. Request builders and answer readers are pure and make no request themselves (the
// catalogue reader drives them); add() turns the apps the user ticked into tracked apps of their own.
//
// Readers take the answer's bytes and never fail on what they cannot read: JSON readers throw
// ParseError only for an answer they cannot read at all, page readers answer nothing or an empty
// list, and entries without a valid package, id or reading are skipped. Icons are kept only when
// they are https addresses on the stores' image hosts.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Catalogue/CatalogueApp.h"
#include "QuorvelCore/DeveloperAccounts/AppStoreConnectClient.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Web/HTTPMessage.h"

namespace quorvel {

class QuorvelDatabase;

namespace DeveloperCatalogue {

// The number of apps asked of the App Store developer lookup; a developer list with fewer is complete.
inline constexpr int64_t appleCap = 200;
// The most apps a Google Play developer page shows; a list with fewer is complete.
inline constexpr int64_t playPageCap = 20;
// The OAuth 2.0 scope of the token that playAccountRequest carries.
inline constexpr std::string_view playReportingScope =
    "https://www.googleapis.com/auth/playdeveloperreporting";

// The developer of an app, as its lookup names it.
struct AppleDeveloper {
    std::string id;  // decimal
    std::string name;
    bool operator==(const AppleDeveloper&) const = default;
};

// A developer lookup read.
struct AppleApps {
    std::optional<std::string> developer;
    std::vector<CatalogueApp> apps;
    bool operator==(const AppleApps&) const = default;
};

// One page of the reporting account's apps.
struct PlayAccountPage {
    std::vector<CatalogueApp> apps;
    std::optional<std::string> next;  // the token of the next page
    bool operator==(const PlayAccountPage&) const = default;
};

// The developer a Google Play details page links to.
struct PlayDeveloper {
    std::string name;
    std::optional<std::string> list;      // the name-addressed page that lists the apps
    std::optional<std::string> showcase;  // the numeric-id page, when the details page links one
    bool operator==(const PlayDeveloper&) const = default;
};

// GET https://<lookup host>/lookup?id=<developer>&entity=software&limit=200&country=<cc, lower case>,
// with the desktop Safari user agent.
HTTPRequest appleRequest(std::string_view developer, std::string_view country);

// The developer of the result whose trackId is `app` (else of the first result): its artistId, and its
// artistName, else its sellerName, else the id. Nothing when the answer is not a JSON object with a
// results array of objects, the array is empty, or the picked result has no integer artistId.
std::optional<AppleDeveloper> parseAppleDeveloper(std::string_view body, std::string_view app);

// The developer's name (the artist entry's artistName, else the first result's) and, in answer order,
// one app per result that ITunesLookup reads. Throws ParseError: malformed("not JSON"), missing("root"),
// missing("results"), and whatever ITunesLookup::parse throws.
AppleApps parseApple(std::string_view body);

// One app per seen app, in order, named as the account names it: with the store and icon of its
// reading, or, when the public store has no reading for it, an unreleased appStore app without icon.
std::vector<CatalogueApp> fromAccount(const std::vector<AppStoreConnectClient::SeenApp>& seen,
                                      const std::map<std::string, LookupReading>& readings);

// GET https://<reporting host>/v1beta1/apps:search?pageSize=1000[&pageToken=<token>], bearer token,
// JSON accepted.
HTTPRequest playAccountRequest(std::string_view token, const std::optional<std::string>& pageToken);

// The apps of one answer page (entries whose packageName is no package are skipped; the name is the
// displayName, else the package) and the next page token when it is a non-empty text. Throws ParseError:
// malformed("not JSON"), missing("root").
PlayAccountPage parsePlayAccount(std::string_view body);

// The first developer link of the page (/store/apps/developer?id=... or /store/apps/dev?id=...) with
// the developer's name from the link's text. A dev link is the showcase, and the list address is the
// developer page of that name; a developer link is the list, and an empty text takes its name from
// the link's id. Nothing when the page has no developer link or its address does not read.
std::optional<PlayDeveloper> playDeveloper(std::string_view details);

// GET of the developer page with "hl" = language and "gl" = the country in upper case appended to its
// query, with the desktop Chrome user agent.
HTTPRequest playRequest(std::string_view page, std::string_view country, std::string_view language);

// The apps a developer page links, in page order, each package once (the first link wins), named by the
// link's first span text, else its first title attribute, else the package, with the 128-pixel icon of
// the link's first image on Google Play's image server.
std::vector<CatalogueApp> parsePlayDeveloper(std::string_view page);

// Makes the chosen apps the user's own, in one write: apps already the user's own are left as they are
// and not answered; others are upserted with isMine, keeping a tracked app's stored name and label.
// Then marks the added unreleased apps and saves a store-app row (in `country`, seen at `now`) for every
// chosen app with an icon, so that its picture shows at once. Answers the added apps, in order, with
// their ids. Throws the database's errors: the tracked apps are kept when only the later writes fail.
std::vector<TrackedApp> add(const std::vector<CatalogueApp>& apps, const QuorvelDatabase& db,
                            const std::string& country, Instant now);

}  // namespace DeveloperCatalogue

}  // namespace quorvel
