// The App Store chart feed and the lookup's categories on any bytes: read whole or refused with
// ParseError. A feed's entries are numbered 1, 2, ... in order, each with an id and any artwork a web
// address; a chart request is built only for a country that cannot reshape its path.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "QuorvelCore/AppStore/AppStoreCharts.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Base/WebAddress.h"

using namespace quorvel;
using Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = Fuzz::bytes(data, size);

    try {
        const AppStoreCharts::Reading reading = AppStoreCharts::parse(bytes);
        check(reading.ids().size() == reading.entries.size(), "ids and entries differ in number");
        for (size_t i = 0; i < reading.entries.size(); ++i) {
            const AppStoreCharts::Entry& entry = reading.entries[i];
            check(entry.position == static_cast<int64_t>(i) + 1, "an entry out of its place");
            check(!entry.id.empty(), "an entry without an id");
            const std::optional<int64_t> rank = reading.rank(entry.id);
            check(rank && *rank <= entry.position, "an entry's id ranks after it");
            check(!entry.artwork || WebAddress::isWebAddress(*entry.artwork),
                  "artwork that is no web address");
        }
    } catch (const ParseError&) {
    }

    try {
        for (const auto& [id, category] : AppStoreCharts::categories(bytes)) {
            check(!id.empty(), "a category without a track id");
            (void)category;
        }
    } catch (const ParseError&) {
    }

    for (Store store : allStores) {
        const std::optional<HTTPRequest> request =
            AppStoreCharts::request(ChartKind::topGrossing, 6014, bytes.substr(0, 8), store);
        if (!request)
            continue;
        check(AppStoreCharts::publishes(store), "a request for a store without charts");
        check(WebAddress::isWebAddress(request->url), "a request address that is no web address");
        const std::string_view url = request->url;
        const std::string_view prefix = "https://itunes.apple.com/";
        check(url.starts_with(prefix) && url.size() > prefix.size() + 3, "a request to another place");
        const std::string_view country = url.substr(prefix.size(), 3);
        check(WebAddress::isCountryCode(country.substr(0, 2)) && country[2] == '/',
              "a country that is not two letters in the path");
    }
    return 0;
}
