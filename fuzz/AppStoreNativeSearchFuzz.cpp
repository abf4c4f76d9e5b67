// The App Store's native search answer: any bytes read into a page or refused with ParseError, and a
// page read keeps the store's result cap, distinct decimal ids and names only for those ids.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "FuzzCheck.h"
#include "QuorvelCore/AppStore/AppStoreNativeSearch.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Records/Common/Store.h"

using namespace quorvel;
using Fuzz::check;

namespace {

// Reading twice more costs little on short inputs and shows whether the storefront check changes
// anything but the storefront's own errors.
constexpr size_t recheckLimit = 64 * 1024;

void checkPage(const SearchPage& page) {
    check(page.ids.size() <= static_cast<size_t>(StoreConstants::appStoreCap), "more ids than the cap");
    std::set<std::string> ids;
    for (const std::string& id : page.ids) {
        check(Fuzz::isDecimalID(id), "an id that is not 1 to 12 digits");
        check(ids.insert(id).second, "a duplicate id");
    }
    check(page.top.size() <= page.ids.size(), "more named results than ids");
    for (const SearchEntry& entry : page.top)
        check(ids.contains(entry.id), "a named result that is no id");
    for (const auto& [id, face] : page.faces)
        check(ids.contains(id), "a face for an id not on the page");
    check(page.termEcho.has_value(), "a page without the store's term");
}

// The page for whatever term the answer echoes: a first reading with any term tells it.
std::optional<SearchPage> read(std::string_view body, const std::optional<std::string>& storefront) {
    return Fuzz::forAnyTerm("chess", [&](const std::string& term) {
        return AppStoreNativeSearch::parse(body, term, storefront);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body = Fuzz::bytes(data, size);
    const std::optional<SearchPage> page = read(body, std::nullopt);
    if (!page)
        return 0;
    checkPage(*page);
    if (size <= recheckLimit && page->storefront) {
        // The storefront the page names passes its own check and gives the same page.
        const std::optional<SearchPage> again = read(body, page->storefront);
        check(again && *again == *page, "the answer's own storefront changed the reading");
    }
    return 0;
}
