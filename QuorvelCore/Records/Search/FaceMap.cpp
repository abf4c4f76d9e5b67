/*
 * Looks faces up by binary search in the sorted vector. find(), at() and the inserting calls all
 * rest on lowerBound(), so the vector must stay in id order.
 */
#include "QuorvelCore/Records/Search/FaceMap.h"

#include <algorithm>
#include <stdexcept>

namespace quorvel {

FaceMap::FaceMap(std::initializer_list<value_type> items) {
    items_.reserve(items.size());
    for (const value_type& item : items)
        emplace(item.first, item.second);
}

FaceMap::iterator FaceMap::lowerBound(std::string_view id) {
    return std::lower_bound(items_.begin(), items_.end(), id,
                            [](const value_type& item, std::string_view key) { return item.first < key; });
}

FaceMap::iterator FaceMap::find(std::string_view id) {
    const iterator found = lowerBound(id);
    // lowerBound() may stop at a greater id, the place where this one would go, so the id itself
    // is compared.
    return found != items_.end() && found->first == id ? found : items_.end();
}

FaceMap::const_iterator FaceMap::find(std::string_view id) const {
    return const_cast<FaceMap&>(*this).find(id);
}

AppFace& FaceMap::at(std::string_view id) {
    const iterator found = find(id);
    if (found == items_.end())
        throw std::out_of_range("no face for this id");
    return found->second;
}

const AppFace& FaceMap::at(std::string_view id) const {
    return const_cast<FaceMap&>(*this).at(id);
}

AppFace& FaceMap::operator[](std::string_view id) {
    // An existing face is left as it is. The reference points into the vector, so a later
    // insertion can invalidate it.
    return emplace(id, AppFace{}).first->second;
}

}  // namespace quorvel
