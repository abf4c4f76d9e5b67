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
#include "QuorvelCore/Records/Store.h"

using namespace quorvel;
using Fuzz::check;

namespace {

bool isDecimalID(const std::string& id) {
    if (id.empty() || id.size() > 12)
        return false;
    for (char c : id) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// The page for whatever term it names: a first reading with any term tells it.
std::optional<SearchPage> readPage(std::string_view body) {
    std::string term = "notes";
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            return AppStoreWebSearch::page(body, term);
        } catch (const ParseError& error) {
            const auto* mismatch = error.get<ParseError::TermMismatch>();
            if (mismatch == nullptr || attempt == 1)
                return std::nullopt;
            term = mismatch->got;
        }
    }
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body = Fuzz::bytes(data, size);

    if (const std::optional<SearchPage> page = readPage(body)) {
        check(page->ids.size() <= static_cast<size_t>(StoreConstants::macCap), "more ids than the cap");
        check(page->top.size() == page->ids.size(), "named results and ids differ in number");
        check(page->totalCount == static_cast<int64_t>(page->ids.size()), "total count is not the ids taken");
        std::set<std::string> ids;
        for (size_t i = 0; i < page->ids.size(); ++i) {
            check(isDecimalID(page->ids[i]), "an id that is not 1 to 12 digits");
            check(ids.insert(page->ids[i]).second, "a duplicate id");
            check(page->top[i].id == page->ids[i], "a named result out of the ids' order");
        }
    }

    try {
        for (const std::optional<std::string>& id : AppStoreWebSearch::parse(body))
            check(!id || isDecimalID(*id), "a shelf id that is not 1 to 12 digits");
    } catch (const ParseError&) {
    }
    return 0;
}
