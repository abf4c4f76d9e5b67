#pragma once
// The sheet that reads the user's developer catalogue and adds the chosen apps, and the search box of
// the apps page.
#include <cstdint>
#include <string>
#include <string_view>

#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel::Strings::Catalogue {

std::string title();
std::string open();
std::string openHelp();
std::string reading();
std::string nothing();
// The same when a source could not be read because the computer was offline.
std::string offline();
// Where the list came from when read from the user's store account.
std::string fromAccount(Store store, int64_t count);
// Where the list came from when read from a store's public developer page; an empty developer name
// leaves the name out (a name of spaces is shown as given).
std::string fromPage(Store store, std::string_view developer, int64_t count);
// The limit of a store's public developer page.
std::string partial(Store store);
std::string filter();
std::string selectAll();
std::string selectNone();
std::string tracked();
// The sheet's button for the ticked apps; the French plural keeps "apps" in lower case.
std::string add(int64_t count);
std::string keep(int64_t count);
// The outcome of adding the chosen apps.
std::string added(int64_t count);
std::string noneChosen();
std::string cancel();
std::string othersNote();
std::string searchPlaceholder();
std::string search();
std::string searchedIn();

}  // namespace quorvel::Strings::Catalogue
