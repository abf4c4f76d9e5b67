#pragma once
// The rules of the app switcher's lists: the recent list the session keeps, the recent competitors
// it shows, the ranked and capped search, and the line that says whose competitor a product is.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelModels/AppModel/Product.h"

namespace quorvel {

namespace SwitcherList {

// One product as the switcher lists it.
struct Entry {
    std::string id;
    std::string name;
    std::string detail;  // the line under the name
    bool notOut = false;
    std::optional<int64_t> topTen{};  // own released products only
    bool current = false;
    std::optional<Store> iconStore{};  // of the product's first app
    std::optional<std::string> iconStoreID{};

    bool operator==(const Entry&) const = default;
};

// The longest recent list, the most choices a search gives, the recent section's bounds.
inline constexpr size_t recentLimit = 12;
inline constexpr size_t searchLimit = 50;
inline constexpr size_t recentShown = 5;
inline constexpr size_t recentFilled = 3;

// The recent section: the shown competitor first, then the recent ids that name competitor
// products (at most 5 in all), then topped up to 3 from `others` in their order.
std::vector<Product> recent(const std::vector<std::string>& ids, const std::vector<Product>& others,
                            const std::optional<Product>& current);

// The id first, then the other ids of the list in their order, at most 12.
std::vector<std::string> noting(const std::string& id, const std::vector<std::string>& list);

template <typename Item>
struct Found {
    std::vector<Item> found;  // at most 50
    size_t more = 0;          // matches beyond them
};

// The items whose folded name holds the trimmed, folded query: own items first, then those whose
// name begins with it, then those with a word that does, then the rest, then by name in the
// standard order; ties keep their input order.
template <typename Item>
Found<Item> search(std::string_view query, const std::vector<Item>& items,
                   const std::function<std::string(const Item&)>& name,
                   const std::function<bool(const Item&)>& mine);

Found<Product> search(std::string_view query, const std::vector<Product>& products);

// "Competitor of <own product>" for the first app of the product followed for an app of one of the
// user's products; "Competitor" otherwise.
std::string whose(const Product& product, const std::map<int64_t, int64_t>& owners,
                  const std::vector<Product>& products);

namespace detail {
// The match of one folded name: its rank, or none without an occurrence of the folded query.
std::optional<int> rank(std::string_view foldedName, std::string_view foldedQuery);
// The folded text: case, diacritics and width ignored.
std::string fold(std::string_view text);
// The query trimmed of white space and line ends, then folded.
std::string foldQuery(std::string_view query);
int standardCompare(std::string_view a, std::string_view b);
}  // namespace detail

template <typename Item>
Found<Item> search(std::string_view query, const std::vector<Item>& items,
                   const std::function<std::string(const Item&)>& name,
                   const std::function<bool(const Item&)>& mine) {
    Found<Item> result;
    const std::string needle = detail::foldQuery(query);
    if (needle.empty())
        return result;
    struct Match {
        const Item* item;
        bool mine;
        int rank;
        std::string folded;
    };
    std::vector<Match> matches;
    for (const Item& item : items) {
        std::string folded = detail::fold(name(item));
        if (std::optional<int> rank = detail::rank(folded, needle))
            matches.push_back({&item, mine(item), *rank, std::move(folded)});
    }
    std::stable_sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
        if (a.mine != b.mine)
            return a.mine;
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return detail::standardCompare(a.folded, b.folded) < 0;
    });
    for (size_t i = 0; i < matches.size() && i < searchLimit; ++i)
        result.found.push_back(*matches[i].item);
    result.more = matches.size() > searchLimit ? matches.size() - searchLimit : 0;
    return result;
}

}  // namespace SwitcherList

}  // namespace quorvel
