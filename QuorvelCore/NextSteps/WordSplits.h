#pragma once
// Fiche::words of texts, each distinct text split once: the advice meets the same app names and
// subtitles on keyword after keyword and country after country, and word breaking is dear. The
// rules of one app share it from threads of their own: its map is guarded, and a split once made
// stays where it is (a map's entries never move), so the reference handed out needs no lock.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Listings/Fiche.h"

namespace quorvel {

class WordSplits {
  public:
    // Fiche::words(text); the reference lasts as long as this object.
    const std::vector<std::string>& words(std::string_view text) {
        {
            const std::lock_guard lock(mutex_);
            if (auto found = split_.find(text); found != split_.end())
                return found->second;
        }
        // Split outside the lock; a text split meanwhile by another thread keeps the first split.
        std::vector<std::string> words = Fiche::words(text);
        const std::lock_guard lock(mutex_);
        return split_.emplace(std::string(text), std::move(words)).first->second;
    }

  private:
    std::mutex mutex_;
    std::map<std::string, std::vector<std::string>, std::less<>> split_;
};

}  // namespace quorvel
