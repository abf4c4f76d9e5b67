// Google Play's search page on any bytes: a page read or ParseError. A page read keeps the Play result
// cap and distinct packages, with one named entry per id in the same order.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "FuzzCheck.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/GooglePlay/PlayPage.h"
#include "QuorvelCore/GooglePlay/PlaySearch.h"
#include "QuorvelCore/Records/Common/Store.h"

using namespace quorvel;
using Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body = Fuzz::bytes(data, size);
    if (const std::optional<SearchPage> page = Fuzz::forAnyTerm(
            "panda", [&](const std::string& term) { return PlaySearch::parse(body, term); })) {
        check(page->ids.size() <= static_cast<size_t>(StoreConstants::playCap), "more ids than the cap");
        check(page->top.size() == page->ids.size(), "named results and ids differ in number");
        check(page->totalCount == static_cast<int64_t>(page->ids.size()), "total count is not the ids read");
        std::set<std::string> ids;
        for (size_t i = 0; i < page->ids.size(); ++i) {
            check(PlayPage::isPackage(page->ids[i]), "an id that is no package");
            check(ids.insert(page->ids[i]).second, "a duplicate id");
            check(page->top[i].id == page->ids[i], "a named result out of the ids' order");
        }
        for (const auto& [id, face] : page->faces)
            check(ids.contains(id), "a face for an id not on the page");
    }

    // The list kinds' number reader, on the bytes as a kind.
    if (size <= 256)
        (void)PlaySearch::rangeStart(body);
    return 0;
}
