#pragma once
// The one-word brands among app names: a name's single word before ":", " - " or " – " (cut where an
// app without label shows its name), unless the word is an ordinary one of any name or subtitle
// given. The advice leaves such words out, as the names of apps rather than words people search.
#include <optional>
#include <set>
#include <span>
#include <string>

#include "QuorvelCore/NextSteps/WordSplits.h"

namespace quorvel {

struct NamedApp {
    const std::string& name;
    const std::optional<std::string>& subtitle;
};

std::set<std::string> nameBrands(std::span<const NamedApp> apps, WordSplits& splits);

}  // namespace quorvel
