#pragma once
// Texts kept in a few large blocks that never move, handed out as views that stay valid while the
// arena lives. A million short texts cost their bytes, not a heap block and a string each; lists of
// such views are kept the same way.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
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

    // A copy of the list of views (not of the texts they view), kept until the arena goes.
    std::span<const std::string_view> keep(std::span<const std::string_view> views) {
        if (views.empty())
            return {};
        std::string_view* start = nullptr;
        if (views.size() > viewBlockSize / 4) {
            fullViews_.push_back(std::make_unique<std::string_view[]>(views.size()));
            start = fullViews_.back().get();
        } else {
            if (!openViews_ || views.size() > viewBlockSize - viewsUsed_) {
                if (openViews_)
                    fullViews_.push_back(std::move(openViews_));
                openViews_ = std::make_unique<std::string_view[]>(viewBlockSize);
                viewsUsed_ = 0;
            }
            start = openViews_.get() + viewsUsed_;
            viewsUsed_ += views.size();
        }
        std::copy(views.begin(), views.end(), start);
        return {start, views.size()};
    }

  private:
    static constexpr size_t blockSize = size_t{1} << 20;
    static constexpr size_t viewBlockSize = size_t{1} << 16;

    std::vector<std::unique_ptr<char[]>> full_;
    std::unique_ptr<char[]> open_;
    size_t used_ = 0;
    std::vector<std::unique_ptr<std::string_view[]>> fullViews_;
    std::unique_ptr<std::string_view[]> openViews_;
    size_t viewsUsed_ = 0;
};

}  // namespace quorvel
