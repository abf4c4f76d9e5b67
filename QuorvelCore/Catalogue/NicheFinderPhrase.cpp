/*
 * Tells whether a searched phrase is itself an app's name, gathering the top apps' names only when
 * its look doesn't settle it.
 */
#include "QuorvelCore/Catalogue/NicheFinderPhrase.h"

#include "QuorvelCore/Catalogue/AppTitle.h"

namespace quorvel {

bool NicheFinderPhrase::isAppName() const {
    if (AppTitle::looksLikeATitle(term))
        return true;
    std::vector<std::string> names;
    names.reserve(top.size());
    for (const NicheFinderTopApp& app : top)
        names.push_back(app.name);
    return AppTitle::isName(term, names);
}

}  // namespace quorvel
