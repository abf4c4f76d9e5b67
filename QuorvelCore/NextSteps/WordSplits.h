#pragma once
// Fiche::words of texts, each distinct text split once: the advice meets the same app names and
// subtitles on keyword after keyword and country after country, and word breaking is dear.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Listings/Fiche.h"

namespace quorvel {

class WordSplits {
  public:
    // Fiche::words(text); the reference lasts as long as this object.
    const std::vector<std::string>& words(std::string_view text) {
        auto found = split_.find(text);
        if (found == split_.end())
            found = split_.emplace(std::string(text), Fiche::words(text)).first;
        return found->second;
    }

  private:
    std::map<std::string, std::vector<std::string>, std::less<>> split_;
};

}  // namespace quorvel
