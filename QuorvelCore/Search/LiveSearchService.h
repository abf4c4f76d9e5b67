#pragma once
// The live stores behind SearchService: each operation picks the reader of the market's store, sends
// its request once through the process's shared Fetcher, keeps the raw answer of every answered search
// in the raw archive, reads the answer, and tells the fetcher's circuit breaker whether a search host's
// answers can still be read, so a host whose format changed stops for the day instead of failing every
// search.
//
// Which store answers what:
//   search       appStore, iPad: native search; mac: web search (mac page); googlePlay: Play search.
//                Patience measure, circuit key the URL's host.
//   webTop       the iPhone web search page of the country, whatever store the caller measures.
//                Patience background, circuit key the URL's host.
//   lookupApps   the App Store lookup, all ids in one request. Patience background; never reported to
//                the breaker.
//   suggestions  appStore, iPad: search hints; googlePlay: Play autocomplete; mac: none, nothing sent.
//                Patience background, circuit key the URL's host + "/suggest"; never reported.
//
// The service holds no state of its own: copies share the fetcher and the archive, and any number of
// operations run side by side from any threads. No operation throws.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Search/SearchService.h"

namespace quorvel {

class Fetcher;
class RawArchive;

class LiveSearchService final : public SearchService {
  public:
    // The day raw answers are filed under.
    using Today = std::function<Day()>;
    // Told the host whose answers stopped being readable, when the breaker stops it for the day. Must
    // not throw.
    using FormatChange = std::function<void(const std::string& host)>;

    LiveSearchService(std::shared_ptr<Fetcher> fetcher, std::shared_ptr<RawArchive> archive, Today today,
                      FormatChange onFormatChange = {});

    // A store that answers for another term or storefront answers failed(invalidResponse), and a
    // store page that reports its own failure failed(transient); neither says anything about the
    // format, so the breaker is not told. Any other unreadable answer counts against the host:
    // failed(formatChanged) once the host is stopped, else failed(invalidResponse). A market no
    // request can be built for (a storefront id that is not all digits, a Mac country that is not two
    // letters) sends nothing and answers failed(runFailed).
    SearchResult search(std::string_view term, const Market& market) const override;
    std::optional<WebTopList> webTop(std::string_view term, std::string_view country) const override;
    std::map<std::string, LookupReading> lookupApps(const std::vector<std::string>& ids,
                                                    std::string_view country) const override;
    std::optional<std::vector<std::string>> suggestions(std::string_view prefix,
                                                        const Market& market) const override;

    const std::shared_ptr<Fetcher>& fetcher() const { return fetcher_; }
    const std::shared_ptr<RawArchive>& archive() const { return archive_; }

  private:
    // One unreadable answer from the host: counts it, and tells onFormatChange when the host is now
    // stopped. True when it is.
    bool countUnreadable(const std::string& host) const;

    std::shared_ptr<Fetcher> fetcher_;
    std::shared_ptr<RawArchive> archive_;
    Today today_;
    FormatChange onFormatChange_;
};

}  // namespace quorvel
