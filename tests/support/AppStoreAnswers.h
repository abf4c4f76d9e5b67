#pragma once
// App Store answers made by hand, addressed as the live readers ask: a native search page listing
// some ids, and a search-hints list of terms.
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/AppStore/AppStoreNativeSearch.h"
#include "QuorvelCore/AppStore/AppleHints.h"
#include "QuorvelCore/Records/Common/Market.h"

namespace quorvel::testing {

// The address the native search of the term in the market is sent to.
inline std::string nativeSearchAddress(std::string_view term, const Market& market) {
    return AppStoreNativeSearch::request(term, market)->url;
}

// A native search answer that echoes the term and lists the ids, from the storefront.
inline std::string nativeSearchAnswer(std::string_view term, const std::vector<std::string>& ids,
                                      std::string_view storefront) {
    std::string results;
    for (const std::string& id : ids)
        results += (results.empty() ? "" : ",") + std::string(R"({"id":")") + id + R"("})";
    return R"({"pageData":{"term":")" + std::string(term) + R"(","bubbles":[{"name":"software","results":[)" +
           results + R"(]}]},"storePlatformData":{"native-search-lockup":{"meta":{"storefront":{"id":")" +
           std::string(storefront) + R"("}}}}})";
}

// The address the search hints of the prefix in the market are sent to.
inline std::string hintsAddress(std::string_view prefix, const Market& market) {
    return AppleHints::request(prefix, market.storefrontID.value_or("")).url;
}

// A search-hints property list of the terms, in order (plain texts: no markup in them).
inline std::string hintsAnswer(const std::vector<std::string>& terms) {
    std::string body =
        R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>hints</key><array>)";
    for (const std::string& term : terms)
        body += "<dict><key>term</key><string>" + term + "</string></dict>";
    return body + "</array></dict></plist>";
}

}  // namespace quorvel::testing
