#pragma once
// The sentences of the alerts raised when an outside source stops answering for the day, and the
// display names of the App Store sources they name. The store-search sentences (formatChanged,
// hostBlocked, listingUnreadable) live with the other measuring failures in Strings/Failures.h.
#include <string>
#include <string_view>

#include "QuorvelCore/Records/Store.h"

namespace quorvel::Strings {

namespace Health {

// "<source> is refusing listing reads: listings are not read again today; measuring goes on."
std::string listingRefused(std::string_view source);
// Apple's website search refuses this client (refused) or can no longer be read: no cross-check today.
std::string crossCheckStopped(bool refused);
// The iTunes lookup stopped answering: the top 10's names and icons wait until tomorrow.
std::string lookupsStopped();
// The store's autocomplete stopped answering; every Apple store is "the App Store".
std::string suggestionsStopped(Store store);
// The store's icons can't be downloaded today; every Apple store is "the App Store".
std::string iconsStopped(Store store);
// Apple Ads stopped answering: popularity waits until tomorrow.
std::string appleAdsStopped();
// Any other store server stopped answering.
std::string serverStopped();

}  // namespace Health

namespace Sources {

// "The App Store page" / "La page App Store".
std::string appStorePage();
// "The iTunes API" / "L'API iTunes".
std::string iTunesAPI();

}  // namespace Sources

}  // namespace quorvel::Strings
