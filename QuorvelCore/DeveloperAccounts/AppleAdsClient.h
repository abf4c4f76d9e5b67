#pragma once
// Reads the weekly Apple Ads search popularity of terms in groups of countries, through the shared
// fetcher with the background patience. Every call starts afresh: a new client secret, access token
// and ad-account lookup; nothing is cached.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/DeveloperAccounts/AppleAdsCredentials.h"
#include "QuorvelCore/DeveloperAccounts/AppleAdsPopularity.h"
#include "QuorvelCore/Records/Search/Popularity.h"

namespace quorvel {

class Fetcher;

struct AppleAdsClient {
    // The lifetime of every client secret: 179 days.
    static constexpr double secretLifetime = 15'465'600;

    std::shared_ptr<Fetcher> fetcher;
    AppleAdsCredentials credentials;
    std::function<Instant()> now = quorvel::now;

    struct Answer {
        std::vector<PopularityRow> rows;
        std::vector<std::string> refused;  // countries Apple Ads rejects, in the order found
    };

    // The first group's failure ends the call; a later group that Apple Ads rejects is split and its
    // rejected countries are refused; any other later failure is raised only when no row came back.
    // Throws AppleAdsAuth::Failure and ParseError.
    Answer popularity(const std::vector<std::string>& terms,
                      const std::vector<std::vector<std::string>>& groups,
                      const AppleAdsPopularity::Week& week) const;
    // One group; a rejected country fails the call.
    std::vector<PopularityRow> popularity(const std::vector<std::string>& terms,
                                          const std::vector<std::string>& countries,
                                          const AppleAdsPopularity::Week& week) const;
};

}  // namespace quorvel
