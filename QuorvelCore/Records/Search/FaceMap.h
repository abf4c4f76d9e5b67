#pragma once
// The faces of a search page by store id: a map kept as one vector sorted by id, so that a page of
// 250 results holds one block of faces instead of a tree node apiece. It offers the part of
// std::map's interface the callers use, with the same rules: ids in byte order, each once, the
// first value of an id kept by emplace and by the list constructor.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuorvelCore/Records/Common/AppFace.h"

namespace quorvel {

class FaceMap {
  public:
    using key_type = std::string;
    using mapped_type = AppFace;
    using value_type = std::pair<std::string, AppFace>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;
    using size_type = size_t;

    FaceMap() = default;
    FaceMap(std::initializer_list<value_type> items);

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void clear() { items_.clear(); }
    void reserve(size_t count) { items_.reserve(count); }

    iterator find(std::string_view id);
    const_iterator find(std::string_view id) const;
    bool contains(std::string_view id) const { return find(id) != end(); }
    size_t count(std::string_view id) const { return contains(id) ? 1 : 0; }
    // Throws std::out_of_range when the id is not there.
    AppFace& at(std::string_view id);
    const AppFace& at(std::string_view id) const;
    // The face of the id, an empty one added first when there is none.
    AppFace& operator[](std::string_view id);

    // Adds the face unless the id has one already; `id` is any text std::string is made from.
    template <typename ID>
    std::pair<iterator, bool> emplace(ID&& id, AppFace face) {
        const std::string_view key(id);
        const iterator at = lowerBound(key);
        if (at != items_.end() && at->first == key)
            return {at, false};
        return {items_.emplace(at, std::string(std::forward<ID>(id)), std::move(face)), true};
    }
    // The same; cheapest when ids come in increasing order, each then added at the end.
    template <typename ID>
    iterator emplace_hint(const_iterator, ID&& id, AppFace face) {
        if (items_.empty() || std::string_view(items_.back().first) < std::string_view(id)) {
            items_.emplace_back(std::string(std::forward<ID>(id)), std::move(face));
            return items_.end() - 1;
        }
        return emplace(std::forward<ID>(id), std::move(face)).first;
    }

    bool operator==(const FaceMap&) const = default;

  private:
    // The first item whose id is not below `id`.
    iterator lowerBound(std::string_view id);

    std::vector<value_type> items_;
};

}  // namespace quorvel
