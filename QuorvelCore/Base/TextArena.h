#pragma once
// Texts kept in a few large blocks that never move, handed out as views that stay valid while the
// arena lives. A million short texts cost their bytes, not a heap block and a string each.
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace quorvel {

class TextArena {
  public:
    TextArena() = default;
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;

    // A copy of the text, kept until the arena goes.
    std::string_view keep(std::string_view text) {
        if (text.empty())
            return {};
        char* start = nullptr;
        if (text.size() > blockSize / 4) {
            // A long text gets a block of its own, and the open block stays open for the next ones.
            full_.push_back(std::make_unique_for_overwrite<char[]>(text.size()));
            start = full_.back().get();
        } else {
            if (!open_ || text.size() > blockSize - used_) {
                if (open_)
                    full_.push_back(std::move(open_));
                open_ = std::make_unique_for_overwrite<char[]>(blockSize);
                used_ = 0;
            }
            start = open_.get() + used_;
            used_ += text.size();
        }
        std::memcpy(start, text.data(), text.size());
        return {start, text.size()};
    }

  private:
    static constexpr size_t blockSize = size_t{1} << 20;

    std::vector<std::unique_ptr<char[]>> full_;
    std::unique_ptr<char[]> open_;
    size_t used_ = 0;
};

}  // namespace quorvel
