/*
 * Builds the switcher's short competitor lists and does the text matching behind its search.
 * noting orders ids, and recent turns such a list into products, passing over an id that names
 * none of them. The search template in the header calls into detail here: it folds the query and
 * each name, ranks the names that hold the query, then sorts.
 */
#include "QuorvelModels/Chrome/SwitcherList.h"

#include <set>
#include <unordered_map>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "QuorvelCore/Base/StandardOrder.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Strings/Nav.h"
#include "QuorvelCore/Strings/SideNav.h"

namespace quorvel::SwitcherList {

namespace {

bool holds(const std::vector<Product>& products, const std::string& id) {
    return std::any_of(products.begin(), products.end(), [&](const Product& p) { return p.id == id; });
}

// Whether the code point at `at` is a letter or a digit.
bool isWordCharacter(std::string_view text, size_t at) {
    UChar32 c = 0;
    int32_t i = static_cast<int32_t>(at);
    U8_NEXT(text.data(), i, static_cast<int32_t>(text.size()), c);
    // U8_NEXT sets c below zero on malformed bytes, which thus count as separators.
    return c >= 0 && (u_isalpha(c) || u_isdigit(c));
}

// The byte offset of the code point after the one at `at`.
size_t next(std::string_view text, size_t at) {
    int32_t i = static_cast<int32_t>(at);
    UChar32 c = 0;
    U8_NEXT(text.data(), i, static_cast<int32_t>(text.size()), c);
    (void)c;
    return static_cast<size_t>(i);
}

}  // namespace

std::vector<Product> recent(const std::vector<std::string>& ids, const std::vector<Product>& others,
                            const std::optional<Product>& current) {
    // The pointers refer into others and serve this call only; with a repeated id the first
    // product wins.
    std::unordered_map<std::string, const Product*> index;
    for (const Product& product : others)
        index.emplace(product.id, &product);
    std::vector<Product> result;
    // The shown competitor goes first only if others holds it, and it takes one of the five
    // places.
    if (current && !current->isMine) {
        if (auto found = index.find(current->id); found != index.end())
            result.push_back(*found->second);
    }
    for (const std::string& id : ids) {
        if (result.size() >= recentShown)
            break;
        auto found = index.find(id);
        if (found != index.end() && !holds(result, id))
            result.push_back(*found->second);
    }
    // Tops up a short section: with one product so far, the first two others not yet in it are
    // added; with three or more, none.
    for (const Product& product : others) {
        if (result.size() >= recentFilled)
            break;
        if (!holds(result, product.id))
            result.push_back(product);
    }
    return result;
}

std::vector<std::string> noting(const std::string& id, const std::vector<std::string>& list) {
    // Starting with id moves a known id to the front without a duplicate; a new one pushes the
    // last of 12 out.
    std::vector<std::string> result{id};
    for (const std::string& other : list) {
        if (result.size() >= recentLimit)
            break;
        if (other != id)
            result.push_back(other);
    }
    return result;
}

Found<Product> search(std::string_view query, const std::vector<Product>& products) {
    return search<Product>(
        query, products, [](const Product& p) { return p.name; }, [](const Product& p) { return p.isMine; });
}

std::string whose(const Product& product, const std::map<int64_t, int64_t>& owners,
                  const std::vector<Product>& products) {
    for (const TrackedApp& app : product.apps()) {
        if (!app.id)
            continue;
        // An app without an owner entry is passed over, so a later app may decide.
        auto owner = owners.find(*app.id);
        if (owner == owners.end())
            continue;
        // Only the first followed app names the owner.
        for (const Product& candidate : products) {
            if (!candidate.isMine)
                continue;
            for (const TrackedApp& own : candidate.apps())
                if (own.id == owner->second)
                    return Strings::SideNav::competitorOf(candidate.name);
        }
        // Also reached when no own product holds the owning app; later apps are then not tried.
        break;
    }
    return Strings::Nav::competitor();
}

namespace detail {

std::string fold(std::string_view text) {
    return folded(text);
}

std::string foldQuery(std::string_view query) {
    return folded(trimmingWhitespace(query));
}

int standardCompare(std::string_view a, std::string_view b) {
    // The qualified name reaches the outer function; unqualified, this one would call itself.
    return quorvel::standardCompare(a, b);
}

// Lower is better: for "photo", "photo lab" gives 0, "my photo lab" 1 and "telephoto" 2. A query
// with a space inside can give 0 or 2 but not 1, as no word holds a space.
std::optional<int> rank(std::string_view name, std::string_view query) {
    const size_t first = name.find(query);
    if (first == std::string_view::npos)
        return std::nullopt;
    if (first == 0)
        return 0;
    // The words are the runs of letters and digits; one of them must begin with the whole query.
    size_t at = 0;
    while (at < name.size()) {
        while (at < name.size() && !isWordCharacter(name, at))
            at = next(name, at);
        const size_t start = at;
        while (at < name.size() && isWordCharacter(name, at))
            at = next(name, at);
        if (at > start && name.substr(start, at - start).starts_with(query))
            return 1;
    }
    return 2;
}

}  // namespace detail

}  // namespace quorvel::SwitcherList
