// The App Store's web search page: any bytes read or refused with ParseError. A page read keeps the
// Mac result cap and distinct decimal ids with one named entry each; the shelf's ids are decimal.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "FuzzCheck.h"
#include "QuorvelCore/AppStore/AppStoreWebSearch.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Records/Common/Store.h"

using namespace quorvel;
using Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body = Fuzz::bytes(data, size);

    if (const std::optional<SearchPage> page = Fuzz::forAnyTerm(
            "notes", [&](const std::string& term) { return AppStoreWebSearch::page(body, term); })) {
        check(page->ids.size() <= static_cast<size_t>(StoreConstants::macCap), "more ids than the cap");
        check(page->top.size() == page->ids.size(), "named results and ids differ in number");
        check(page->totalCount == static_cast<int64_t>(page->ids.size()), "total count is not the ids taken");
        std::set<std::string> ids;
        for (size_t i = 0; i < page->ids.size(); ++i) {
            check(Fuzz::isDecimalID(page->ids[i]), "an id that is not 1 to 12 digits");
            check(ids.insert(page->ids[i]).second, "a duplicate id");
            check(page->top[i].id == page->ids[i], "a named result out of the ids' order");
        }
    }

    try {
        for (const std::optional<std::string>& id : AppStoreWebSearch::parse(body))
            check(!id || Fuzz::isDecimalID(*id), "a shelf id that is not 1 to 12 digits");
    } catch (const ParseError&) {
    }
    return 0;
}
