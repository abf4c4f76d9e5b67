#pragma once
// Many short texts in one buffer, told apart by their spans, to be sorted and grouped. A million keys
// cost their bytes and sixteen more each, in a few large blocks the allocator gives back whole once
// freed; a million strings cost a small block each, which stays in the heap afterwards.
#include <algorithm>
#include <cstddef>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel {

class TextPile {
  public:
    // Adds a text; answers its place, counted from 0 in the order added.
    size_t add(std::string_view text) {
        spans_.emplace_back(bytes_.size(), text.size());
        bytes_.append(text);
        return spans_.size() - 1;
    }

    std::string_view operator[](size_t place) const {
        const auto [start, length] = spans_[place];
        return std::string_view(bytes_).substr(start, length);
    }

    size_t size() const { return spans_.size(); }

    // Every place, ordered by its text and, among equal texts, in the order added.
    std::vector<size_t> sorted() const {
        std::vector<size_t> order(size());
        std::iota(order.begin(), order.end(), size_t{0});
        std::sort(order.begin(), order.end(), [this](size_t a, size_t b) {
            const std::string_view left = (*this)[a];
            const std::string_view right = (*this)[b];
            return left < right || (left == right && a < b);
        });
        return order;
    }

    // How many different texts it holds.
    size_t distinct() const {
        const std::vector<size_t> order = sorted();
        size_t count = 0;
        for (size_t at = 0; at < order.size(); ++at)
            if (at == 0 || (*this)[order[at]] != (*this)[order[at - 1]])
                ++count;
        return count;
    }

  private:
    std::string bytes_;
    std::vector<std::pair<size_t, size_t>> spans_;
};

}  // namespace quorvel
