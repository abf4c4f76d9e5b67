/*
 * Decides whether two ranked id lists tell the same story by measuring how many shared ids keep
 * their relative order. agrees turns each readable web id into its native position, and
 * longestIncreasingRun finds the longest ordered part of those positions. Nothing is kept between
 * calls.
 */
#include "QuorvelCore/AppStore/CrossCheck.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

namespace quorvel::CrossCheck {

size_t readableIDs(const std::vector<std::optional<std::string>>& web) {
    return static_cast<size_t>(
        std::count_if(web.begin(), web.end(), [](const auto& id) { return id.has_value(); }));
}

bool agrees(const std::vector<std::string>& native, const std::vector<std::optional<std::string>>& web,
            int64_t depth, double share) {
    std::vector<std::string_view> kept;
    for (const std::optional<std::string>& id : web) {
        if (id)
            kept.push_back(*id);
    }
    if (kept.size() < fewestWebIDs)
        return false;

    const size_t read =
        static_cast<size_t>(std::clamp<int64_t>(depth, 0, static_cast<int64_t>(native.size())));
    std::unordered_map<std::string_view, int64_t> positions;
    for (size_t i = 0; i < read; ++i)
        positions.try_emplace(native[i], static_cast<int64_t>(i));

    std::vector<int64_t> found;
    for (std::string_view id : kept) {
        auto position = positions.find(id);
        if (position != positions.end())
            found.push_back(position->second);
    }
    // With 10 readable ids and a share of 0.75, 7.5 rounds up to 8. Ids missing from the native
    // list still count here, so they weigh against agreement.
    const double needed = std::ceil(static_cast<double>(kept.size()) * share);
    return static_cast<double>(longestIncreasingRun(found)) >= needed;
}

int64_t longestIncreasingRun(const std::vector<int64_t>& values) {
    // tails[k] is the smallest value that ends a strictly increasing run of length k + 1. This gives
    // the same length as comparing every pair, without the square cost on a long web list.
    std::vector<int64_t> tails;
    for (int64_t value : values) {
        // lower_bound makes an equal value overwrite its slot instead of extending the run, so an
        // id listed twice counts once.
        auto slot = std::lower_bound(tails.begin(), tails.end(), value);
        if (slot == tails.end())
            tails.push_back(value);
        else
            *slot = value;
    }
    return static_cast<int64_t>(tails.size());
}

}  // namespace quorvel::CrossCheck
