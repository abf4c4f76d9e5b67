#pragma once
// The texts of the name watch's alert: another app now shows up when people search the user's app
// name in a store.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Measurement/NameWatchPlace.h"

namespace quorvel::Strings::NameWatch {

// The store inside the sentence: "the App Store on iPad" for iPad, storeName otherwise.
std::string on(Store store);
// "you are #3", or "you are not in the results" without a rank.
std::string you(std::optional<int64_t> rank);
// The alert message for the other app's name, the searched app's store and where it showed up.
std::string alert(std::string_view name, Store store, const std::vector<NameWatchPlace>& places);

}  // namespace quorvel::Strings::NameWatch
