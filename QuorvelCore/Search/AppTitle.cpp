/*
 * Decides by text comparison alone whether a term is an app's name or has the shape of a store
 * title; only the name test folds the text first.
 */
#include "QuorvelCore/Search/AppTitle.h"

#include <algorithm>
#include <optional>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Vocabulary/TermMatching.h"

namespace quorvel::AppTitle {

namespace {

// The title up to its earliest separator, trimmed; absent when it has none.
std::optional<std::string> nameBeforeSeparator(std::string_view title) {
    size_t earliest = std::string_view::npos;
    // A separator that isn't found gives npos, the largest size_t, so it can't win the minimum: in
    // "Foo - Bar: Baz" the " - " at 3 beats the ":" at 9, leaving "Foo".
    for (std::string_view separator : separators)
        earliest = std::min(earliest, title.find(separator));
    if (earliest == std::string_view::npos)
        return std::nullopt;
    return trimmingWhitespace(title.substr(0, earliest));
}

}  // namespace

bool isName(std::string_view term, const std::vector<std::string>& titles) {
    const std::string wanted = TermMatching::normalized(trimmingWhitespace(term));
    if (wanted.empty())
        return false;
    for (const std::string& title : titles) {
        if (TermMatching::normalized(title) == wanted)
            return true;
        std::optional<std::string> head = nameBeforeSeparator(title);
        // A title that begins with a separator has an empty head, which names nothing.
        if (head && !head->empty() && TermMatching::normalized(*head) == wanted)
            return true;
    }
    return false;
}

bool looksLikeATitle(std::string_view term) {
    return std::any_of(separators.begin(), separators.end(), [&](std::string_view separator) {
        return term.find(separator) != std::string_view::npos;
    });
}

}  // namespace quorvel::AppTitle
