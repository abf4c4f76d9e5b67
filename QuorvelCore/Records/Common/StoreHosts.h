#pragma once
// The host names of the public stores and the outside APIs: facts of the outside world, kept in this
// one place. Request builders use them for their URLs; circuit keys, host alerts and Store::searchHost
// use the same constants, so the host a request goes to and the host its state is kept under agree.
//
// The maker's own service is not here: its host is a setting (see the runtime).
#include <array>
#include <string_view>

namespace quorvel::StoreHosts {

// App Store native search (/WebObjects/MZStore.woa/wa/search) and search hints
// (/WebObjects/MZSearchHints.woa/wa/hints): the search host of `appStore` and `iPad`.
inline constexpr std::string_view appStoreSearch = "search.itunes.apple.com";
// App Store public web pages: product pages and the web search page; the search host of `mac`.
inline constexpr std::string_view appStoreWeb = "apps.apple.com";
// The iTunes lookup and the chart feeds; also the older App Store link host.
inline constexpr std::string_view iTunesLookup = "itunes.apple.com";
// Google Play public web store: details, search, autocomplete, developer pages.
inline constexpr std::string_view googlePlayWeb = "play.google.com";

// The public web archive of old store pages: its CDX index and its captures.
inline constexpr std::string_view webArchive = "web.archive.org";

// Image domains, compared against the end of a host name.
inline constexpr std::string_view appStoreImageDomain = "mzstatic.com";
inline constexpr std::array<std::string_view, 2> googlePlayImageDomains = {"googleusercontent.com",
                                                                           "ggpht.com"};
// Google Play's image server, the only host a developer page's icons are read from.
inline constexpr std::string_view googlePlayImages = "play-lh.googleusercontent.com";

// The developer-account APIs.
inline constexpr std::string_view appStoreConnectAPI = "api.appstoreconnect.apple.com";
inline constexpr std::string_view appleSearchAdsAPI = "api.searchads.apple.com";
inline constexpr std::string_view appleSignInToken = "appleid.apple.com";
inline constexpr std::string_view googleOAuthToken = "oauth2.googleapis.com";
inline constexpr std::string_view googleAndroidPublisher = "androidpublisher.googleapis.com";
inline constexpr std::string_view googleCloudStorage = "storage.googleapis.com";
// The Google Play Developer Reporting API: the apps of the user's reporting account.
inline constexpr std::string_view googlePlayReporting = "playdeveloperreporting.googleapis.com";

// The web consoles the connection guides link to.
inline constexpr std::string_view appStoreConnectConsole = "appstoreconnect.apple.com";
inline constexpr std::string_view googleCloudConsole = "console.cloud.google.com";
inline constexpr std::string_view appleAdsConsole = "app.searchads.apple.com";

// The connectivity probe's page: tiny, static, kept by a large outside party for exactly this check.
inline constexpr std::string_view connectivityCheck = "captive.apple.com";

}  // namespace quorvel::StoreHosts
