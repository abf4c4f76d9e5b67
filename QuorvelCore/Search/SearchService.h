#pragma once
// The one interface through which the system asks a store a question in real time: a term's search
// results in a market, the App Store web page's own top list for a term, a batch lookup of App Store
// apps, and autocomplete suggestions. Everything that searches goes through it, so tests and
// programs can swap the live stores for a scripted fake.
//
// SearchResult is what one search answers: a parsed page with where its raw answer was kept, the
// reason the search gave no page, or the absent network.
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Measurement/MeasurementReasons.h"
#include "QuorvelCore/Records/Search/SearchPage.h"

namespace quorvel {

class SearchResult {
  public:
    struct Page {
        SearchPage page{};
        std::optional<std::string> rawRef{};  // the raw archive's reference; absent when keeping it failed
        std::optional<std::string> site{};    // the answer's x-apple-application-site header, when sent
        bool operator==(const Page&) const = default;
    };
    // The search gave no page.
    struct Failed {
        FailureReason reason = FailureReason::transient;
        bool operator==(const Failed&) const = default;
    };
    // The network is absent.
    struct Offline {
        bool operator==(const Offline&) const = default;
    };

    using Case = std::variant<Page, Failed, Offline>;

    static SearchResult page(SearchPage page, std::optional<std::string> rawRef = std::nullopt,
                             std::optional<std::string> site = std::nullopt) {
        return SearchResult(Page{std::move(page), std::move(rawRef), std::move(site)});
    }
    static SearchResult failed(FailureReason reason) { return SearchResult(Failed{reason}); }
    static SearchResult offline() { return SearchResult(Offline{}); }

    const Case& value() const { return case_; }
    // The case's values when the result is of case C, else null: `if (auto p = r.get<Page>())`.
    template <typename C>
    const C* get() const {
        return std::get_if<C>(&case_);
    }
    bool isOffline() const { return std::holds_alternative<Offline>(case_); }

    // "page", "failed", "offline".
    std::string_view caseName() const;

    bool operator==(const SearchResult&) const = default;

  private:
    explicit SearchResult(Case value) : case_(std::move(value)) {}

    Case case_;
};

// page(ids: [..], rawRef: .., site: ..), failed(reason), offline: for test messages and logs.
std::ostream& operator<<(std::ostream& out, const SearchResult& result);

// The store ids of the App Store web search page in page order; an entry whose id could not be read
// keeps its place as an absent value.
using WebTopList = std::vector<std::optional<std::string>>;

// Every operation may block its thread for as long as the store, the pacing and the retries take,
// and may be called from several threads at once. None throws, except CancellationError
// (Concurrency.h) when the calling task is cancelled.
class SearchService {
  public:
    virtual ~SearchService() = default;

    // The term's result page in the market.
    virtual SearchResult search(std::string_view term, const Market& market) const = 0;
    // The iPhone App Store web page's list for the term in the country, whatever store the caller
    // measures; nothing when the page could not be had or read.
    virtual std::optional<WebTopList> webTop(std::string_view term, std::string_view country) const = 0;
    // What the App Store lookup says of each id, by id; ids the store did not answer are missing, and
    // any failure answers an empty map.
    virtual std::map<std::string, LookupReading> lookupApps(const std::vector<std::string>& ids,
                                                            std::string_view country) const = 0;
    // The store's suggested terms for a typed prefix, in the store's order; nothing when the store has
    // no suggestions service or the answer could not be had or read.
    virtual std::optional<std::vector<std::string>> suggestions(std::string_view prefix,
                                                                const Market& market) const = 0;
};

}  // namespace quorvel
