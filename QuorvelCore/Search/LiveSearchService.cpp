/*
 * Asks the stores for results pages, web top lists, app lookups and suggestions, and turns each
 * answer into records or a failure value. Each call builds a request, sends it through the shared
 * fetcher and parses the body. Apart from lookups, a parsed answer is reported to the fetcher's
 * circuit breaker as readable and one the parser refuses may count as unreadable, so a changed
 * format can stop a circuit. Results pages are also archived before they are parsed.
 */
#include "QuorvelCore/Search/LiveSearchService.h"

#include <utility>

#include "QuorvelCore/AppStore/AppStoreNativeSearch.h"
#include "QuorvelCore/AppStore/AppStoreWebSearch.h"
#include "QuorvelCore/AppStore/AppleHints.h"
#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/GooglePlay/PlaySearch.h"
#include "QuorvelCore/GooglePlay/PlaySuggest.h"
#include "QuorvelCore/Search/RawArchive.h"
#include "QuorvelCore/Web/CircuitBreaker.h"
#include "QuorvelCore/Web/Fetcher.h"

namespace quorvel {

namespace {

using Patience = Fetcher::Patience;

constexpr std::string_view siteHeader = "x-apple-application-site";
// Appended to the host to name a circuit of its own for autocomplete.
constexpr std::string_view suggestCircuit = "/suggest";

// Empty when no request can be made for the term and market; search() then fails without touching
// the network.
std::optional<HTTPRequest> searchRequest(std::string_view term, const Market& market) {
    switch (market.store) {
        case Store::appStore:
        case Store::iPad:
            return AppStoreNativeSearch::request(term, market);
        case Store::mac:
            return AppStoreWebSearch::request(term, market.country, Store::mac);
        case Store::googlePlay:
            return PlaySearch::request(term, market.playLanguage(), market.country);
    }
    return std::nullopt;
}

// Must choose the same parser family as searchRequest() chose for the request, store by store. The
// term goes along so that the parser can refuse an answer to another one.
SearchPage parsedPage(std::string_view body, std::string_view term, const Market& market) {
    switch (market.store) {
        case Store::appStore:
        case Store::iPad:
            return AppStoreNativeSearch::parse(body, term, market.storefrontID);
        case Store::mac:
            return AppStoreWebSearch::page(body, term);
        case Store::googlePlay:
            break;
    }
    return PlaySearch::parse(body, term, market.playLanguage());
}

std::optional<std::string> header(const HTTPResponse& response, std::string_view name) {
    auto found = response.headers.find(std::string(name));
    if (found == response.headers.end())
        return std::nullopt;
    return found->second;
}

}  // namespace

// The day is kept as a function and called for each archived answer, so a service that lives past
// midnight files under the new day.
LiveSearchService::LiveSearchService(std::shared_ptr<Fetcher> fetcher, std::shared_ptr<RawArchive> archive,
                                     Today today, FormatChange onFormatChange)
    : fetcher_(std::move(fetcher)),
      archive_(std::move(archive)),
      today_(std::move(today)),
      onFormatChange_(std::move(onFormatChange)) {}

// Answers true once the breaker has stopped the circuit, after telling the callback on the calling
// thread. The callback runs each time an unreadable answer finds the circuit stopped, not only the
// first time, and may be empty. The name passed is the circuit's, which for suggestions is the
// host with "/suggest" after it.
bool LiveSearchService::countUnreadable(const std::string& host) const {
    const CircuitState state = fetcher_->breaker().recordUnreadable(host);
    if (!state.isStopped())
        return false;
    if (onFormatChange_)
        onFormatChange_(host);
    return true;
}

SearchResult LiveSearchService::search(std::string_view term, const Market& market) const {
    const std::optional<HTTPRequest> request = searchRequest(term, market);
    if (!request)
        return SearchResult::failed(FailureReason::runFailed);

    // Without a circuit name of its own, unlike suggestions(). This is the one call here made with
    // the patience of a measurement; the others use the background one.
    const FetchOutcome outcome = fetcher_->fetch(*request, std::nullopt, Patience::measure);
    switch (outcome.kind) {
        case FetchOutcome::Kind::offline:
            return SearchResult::offline();
        case FetchOutcome::Kind::failed:
            return SearchResult::failed(outcome.reason);
        case FetchOutcome::Kind::ok:
            break;
    }
    const HTTPResponse& response = outcome.response;

    // Kept before reading, so an answer the parser refuses can still be read again later.
    const std::string store(storedValue(market.store));
    // The reference travels with the page in the result. When parsing fails, the body stays in the
    // archive but the failure carries no reference to it.
    const std::optional<std::string> rawRef =
        archive_->keep(response.body, today_(), market.store, market.country,
                       RawArchive::key({term, store, market.country}));

    const std::string host = request->host();
    std::optional<SearchPage> page;
    try {
        page = parsedPage(response.body, term, market);
    } catch (const ParseError& error) {
        // The store answered another question, or said it failed: the host's format is not in doubt.
        if (error.get<ParseError::TermMismatch>() || error.get<ParseError::StorefrontMismatch>())
            return SearchResult::failed(FailureReason::invalidResponse);
        // These early returns report neither readable nor unreadable, so they leave the breaker's
        // count as it was.
        if (error.get<ParseError::ServerError>())
            return SearchResult::failed(FailureReason::transient);
    } catch (...) {
        // A bug of ours is logged; it must not pass for a change of the host's format.
        if (logUnexpected("Search: a results page"))
            return SearchResult::failed(FailureReason::invalidResponse);
    }
    // Reached without a page only when the parser refused the layout. The reason is formatChanged
    // once this answer leaves the circuit stopped, and invalidResponse before that.
    if (!page) {
        return SearchResult::failed(countUnreadable(host) ? FailureReason::formatChanged
                                                          : FailureReason::invalidResponse);
    }
    // Reported only after a full parse: an answer that merely arrived does not count as readable.
    fetcher_->breaker().recordReadable(host);
    return SearchResult::page(std::move(*page), rawRef, header(response, siteHeader));
}

// No value covers a request that cannot be built, a failed fetch and an unreadable body alike.
// Only the last can count against the host, under the same name that search() uses for its own
// host.
std::optional<WebTopList> LiveSearchService::webTop(std::string_view term, std::string_view country) const {
    const std::optional<HTTPRequest> request = AppStoreWebSearch::request(term, country, Store::appStore);
    if (!request)
        return std::nullopt;
    const FetchOutcome outcome = fetcher_->fetch(*request, std::nullopt, Patience::background);
    if (!outcome.isOK())
        return std::nullopt;

    const std::string host = request->host();
    try {
        WebTopList ids = AppStoreWebSearch::parse(outcome.response.body);
        fetcher_->breaker().recordReadable(host);
        return ids;
    } catch (...) {
        if (logUnexpected("Search: a web top list"))
            return std::nullopt;
    }
    countUnreadable(host);
    return std::nullopt;
}

// An empty map means no ids, no answer or an unreadable one, and the caller cannot tell which.
// Lookups report nothing to the breaker, so a bad answer here never stops a circuit through this
// code.
std::map<std::string, LookupReading> LiveSearchService::lookupApps(const std::vector<std::string>& ids,
                                                                   std::string_view country) const {
    if (ids.empty())
        return {};
    const FetchOutcome outcome =
        fetcher_->fetch(ITunesLookup::request(ids, country), std::nullopt, Patience::background);
    if (!outcome.isOK())
        return {};
    try {
        return ITunesLookup::parse(outcome.response.body);
    } catch (...) {
        logUnexpected("Search: a lookup");
        return {};
    }
}

std::optional<std::vector<std::string>> LiveSearchService::suggestions(std::string_view prefix,
                                                                       const Market& market) const {
    // No suggestions are asked for the Mac store; the caller gets the same empty value as for a
    // failed request.
    if (market.store == Store::mac)
        return std::nullopt;
    const bool play = market.store == Store::googlePlay;
    const HTTPRequest request = play ? PlaySuggest::request(prefix, market.playLanguage(), market.country)
                                     : AppleHints::request(prefix, market.storefrontID.value_or(""));

    // The fetch, the readable report and the unreadable count must all use this one name. With it,
    // unreadable suggestions do not count under the plain host name that search() reports to.
    const std::string circuit = request.host() + std::string(suggestCircuit);
    const FetchOutcome outcome = fetcher_->fetch(request, circuit, Patience::background);
    if (!outcome.isOK())
        return std::nullopt;
    try {
        std::vector<std::string> terms =
            play ? PlaySuggest::parse(outcome.response.body) : AppleHints::parse(outcome.response.body);
        fetcher_->breaker().recordReadable(circuit);
        return terms;
    } catch (...) {
        // True means the error was logged as unexpected, and it then stays off the breaker's
        // count.
        if (logUnexpected("Search: suggestions"))
            return std::nullopt;
    }
    // An answer laid out anew is a format change of the autocomplete, never a term nobody types.
    countUnreadable(circuit);
    return std::nullopt;
}

}  // namespace quorvel
