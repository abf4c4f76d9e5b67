#pragma once
// One entry of the model's problem texts set or cleared through an assignment, which tells the
// watchers only when the texts really change: a refresh that clears a problem that is not there, or
// sets the text it already shows, causes no change event.
#include <map>
#include <optional>
#include <string>

#include "QuorvelCore/Base/Observation.h"

namespace quorvel::ProblemTexts {

using Texts = Observed<std::map<std::string, std::string>>;

inline void set(Texts& problems, const std::string& key, std::optional<std::string> text) {
    const std::map<std::string, std::string>& now = problems.untracked();
    const auto found = now.find(key);
    if (text ? found != now.end() && found->second == *text : found == now.end())
        return;
    std::map<std::string, std::string> next = now;
    if (text)
        next[key] = std::move(*text);
    else
        next.erase(key);
    problems = std::move(next);
}

inline void clear(Texts& problems, const std::string& key) {
    set(problems, key, std::nullopt);
}

}  // namespace quorvel::ProblemTexts
