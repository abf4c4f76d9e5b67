#pragma once
// The web archive's request addresses as the reader must send them, for scripting its answers.
#include <string>

#include "QuorvelCore/Listings/ListingArchive.h"

namespace quorvel::testing {

// The CDX query of one store-page address (as ListingArchive::addresses gives it).
inline std::string cdxURL(const std::string& address) {
    return "https://web.archive.org/cdx/search/cdx?url=" + ListingArchive::encode(address) +
           "&output=json&fl=timestamp,original,digest&filter=statuscode:200&collapse=timestamp:6";
}

// The page of one capture, as the archive received it.
inline std::string captureURL(const std::string& timestamp, const std::string& original) {
    return "https://web.archive.org/web/" + timestamp + "id_/" + original;
}

}  // namespace quorvel::testing
