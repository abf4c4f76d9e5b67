/*
 * Runs a chain of requests: a client secret buys an access token, the token finds the ad account,
 * and both go into one popularity query per country group. A failed token or account step ends the
 * call at once. Query failures are held as exception pointers instead, so the loop over the groups
 * can decide by position and kind whether to raise, split or remember them.
 */
#include "QuorvelCore/DeveloperAccounts/AppleAdsClient.h"

#include <exception>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/DeveloperAccounts/AppleAdsAuth.h"
#include "QuorvelCore/Web/Fetcher.h"

namespace quorvel {

namespace {

using AdsFailure = AppleAdsAuth::Failure;

// Rethrows to get at the type inside the pointer, which must not be null. Only queryFailed with
// the reason "invalidResponse" counts; "offline" or another exception type gives false.
bool rejected(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const AdsFailure& error) {
        return error.kind() == AdsFailure::Kind::queryFailed && error.reason() == "invalidResponse";
    } catch (...) {
        return false;
    }
}

}  // namespace

AppleAdsClient::Answer AppleAdsClient::popularity(const std::vector<std::string>& terms,
                                                  const std::vector<std::vector<std::string>>& groups,
                                                  const AppleAdsPopularity::Week& week) const {
    const std::string secret = AppleAdsAuth::clientSecret(credentials, now(), secretLifetime);
    const FetchOutcome token = fetcher->fetch(AppleAdsAuth::tokenRequest(credentials.clientID, secret),
                                              std::nullopt, Fetcher::Patience::background);
    if (!token.isOK())
        throw AdsFailure::noToken();
    const std::string accessToken = AppleAdsAuth::parseToken(token.response.body);
    const FetchOutcome accounts = fetcher->fetch(AppleAdsPopularity::aclsRequest(accessToken), std::nullopt,
                                                 Fetcher::Patience::background);
    if (!accounts.isOK())
        throw AdsFailure::noAdAccount();
    const int64_t adAccount = AppleAdsPopularity::parseAdAccount(accounts.response.body);

    // The rows of one query, or its failure.
    auto query = [&](const std::vector<std::string>& countries,
                     std::vector<PopularityRow>& rows) -> std::exception_ptr {
        try {
            const FetchOutcome outcome =
                fetcher->fetch(AppleAdsPopularity::request(accessToken, adAccount, terms, countries, week),
                               std::nullopt, Fetcher::Patience::background);
            if (outcome.kind == FetchOutcome::Kind::offline)
                throw AdsFailure::queryFailed("offline");
            // The stored reason becomes the text that rejected() compares with "invalidResponse".
            if (outcome.kind == FetchOutcome::Kind::failed)
                throw AdsFailure::queryFailed(std::string(storedValue(outcome.reason)));
            rows = AppleAdsPopularity::parse(outcome.response.body);
            return nullptr;
        } catch (const CancellationError&) {
            // Cancellation leaves the whole call; held like other failures, it would let the loop
            // go on to the next group.
            throw;
        } catch (const Error&) {
            return std::current_exception();
        }
    };

    Answer answer;
    std::exception_ptr remembered;
    for (size_t position = 0; position < groups.size(); ++position) {
        const std::vector<std::string>& group = groups[position];
        // An empty group sends no query but keeps its position.
        if (group.empty())
            continue;
        std::vector<PopularityRow> rows;
        const std::exception_ptr failure = query(group, rows);
        if (!failure) {
            answer.rows.insert(answer.rows.end(), rows.begin(), rows.end());
            continue;
        }
        // Raised even for a rejection, so the first group is never split.
        if (position == 0)
            std::rethrow_exception(failure);
        if (!rejected(failure)) {
            remembered = failure;
            continue;
        }
        // A rejection of one country already names the culprit; splitting would only repeat the
        // same query.
        if (group.size() < 2) {
            answer.refused.insert(answer.refused.end(), group.begin(), group.end());
            continue;
        }
        // When {"us", "xx"} is rejected, "us" and "xx" are asked again separately: the rows of
        // "us" are kept and a second rejection puts "xx" alone in refused.
        for (const std::string& country : group) {
            std::vector<PopularityRow> alone;
            const std::exception_ptr single = query({country}, alone);
            if (!single)
                answer.rows.insert(answer.rows.end(), alone.begin(), alone.end());
            else if (rejected(single))
                answer.refused.push_back(country);
            else
                remembered = single;
        }
    }
    // Only the latest remembered failure survives, and one row from any group is enough to drop
    // it. With refusals alone, the answer returns without rows.
    if (answer.rows.empty() && remembered)
        std::rethrow_exception(remembered);
    return answer;
}

std::vector<PopularityRow> AppleAdsClient::popularity(const std::vector<std::string>& terms,
                                                      const std::vector<std::string>& countries,
                                                      const AppleAdsPopularity::Week& week) const {
    // The single group sits at position 0, where failures are raised, so refused is empty here and
    // dropping it loses nothing.
    return popularity(terms, std::vector<std::vector<std::string>>{countries}, week).rows;
}

}  // namespace quorvel
