// The App Store's native search answer read both ways parse chooses between: the forward walk over
// the answer's tokens and the read of its whole tree. Whenever the walk gives a page it must be the
// tree read's page, for the answer's own term and storefront and for another storefront; and parse
// must answer exactly what the tree read answers, the same page or the same error.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "FuzzCheck.h"
#include "QuorvelCore/AppStore/AppStoreNativeSearch.h"
#include "QuorvelCore/Base/ParseError.h"

using namespace quorvel;
using Fuzz::check;

namespace {

using Outcome = std::variant<SearchPage, ParseError>;

template <typename Read>
Outcome outcome(Read&& read) {
    try {
        return read();
    } catch (const ParseError& error) {
        return error;
    }
}

void compare(std::string_view body, const std::string& term, const std::optional<std::string>& storefront) {
    const Outcome tree =
        outcome([&] { return AppStoreNativeSearch::Detail::parseTree(body, term, storefront); });
    const std::optional<SearchPage> walked =
        AppStoreNativeSearch::Detail::parseForward(body, term, storefront);
    if (walked) {
        check(std::holds_alternative<SearchPage>(tree), "the walk read an answer the tree read refuses");
        check(*walked == std::get<SearchPage>(tree), "the walk and the tree read give different pages");
    }
    const Outcome chosen = outcome([&] { return AppStoreNativeSearch::parse(body, term, storefront); });
    check(chosen.index() == tree.index(), "parse and the tree read part ways");
    if (const auto* page = std::get_if<SearchPage>(&chosen))
        check(*page == std::get<SearchPage>(tree), "parse gives another page than the tree read");
    else
        check(std::get<ParseError>(chosen) == std::get<ParseError>(tree),
              "parse throws another error than the tree read");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body = Fuzz::bytes(data, size);
    // The term the answer echoes, when it has one: a first reading with any term tells it.
    std::string term = "chess";
    std::optional<std::string> storefront;
    try {
        const SearchPage page = AppStoreNativeSearch::Detail::parseTree(body, term, std::nullopt);
        storefront = page.storefront;
    } catch (const ParseError& error) {
        if (const auto* mismatch = error.get<ParseError::TermMismatch>())
            term = mismatch->got;
    }
    compare(body, term, std::nullopt);
    compare(body, term, storefront);
    compare(body, term, std::string("143441"));
    return 0;
}
