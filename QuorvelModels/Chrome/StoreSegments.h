#pragma once
// Which stores the window offers as segments of its store switch, and their titles (each store's
// logo is StoreSegments::logo, in Glyphs/StoreSegments+Logo.h). Pure functions over stores.
#include <string>
#include <vector>

#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel::StoreSegments {

// App Store and Google Play always; iPad and Mac when the stores hold them; in store order.
std::vector<Store> segments(const std::vector<Store>& stores);
// "iPhone" for the App Store beside an iPad or Mac store, else the store's short name; the same in
// both languages.
std::string title(Store store, const std::vector<Store>& among);

}  // namespace quorvel::StoreSegments
