#pragma once
// One app on several stores and apps not out yet: the badges, the form that adds an app not out yet,
// the link that ties it to its listing once out, and the outcomes of these actions.
#include <cstdint>
#include <string>
#include <string_view>

#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel::Strings::Devices {

// The badge of an app also measured on another store.
std::string alsoOn(Store store);
std::string nowAlsoOn(std::string_view name, Store store, int64_t keywords);
std::string notOutTitle();
std::string notOutNote();
std::string name();
std::string storeID();
std::string storeIDHelp();
// Why the id given for an app not out yet is none of the store's.
std::string notAStoreID(Store store);
std::string store();
std::string notOut();
std::string itsOut();
std::string linkPlaceholder();
std::string link();
std::string linked(std::string_view name, std::string_view id);
std::string addedNotOut(std::string_view name);
std::string nameNeeded();
std::string overviewNotOut();

}  // namespace quorvel::Strings::Devices
