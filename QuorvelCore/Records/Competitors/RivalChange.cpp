/*
 * Turns a change into a text key and picks how its values are displayed, both by its field.
 * Countries stay out of the key, so readings of one change in several countries meet under the
 * same id.
 */
#include "QuorvelCore/Records/Competitors/RivalChange.h"

#include <fmt/format.h>

#include "QuorvelCore/Base/ListingHash.h"

namespace quorvel {

namespace {

std::string idPart(const std::optional<std::string>& value, ListingField field) {
    // A missing value and an empty one give the same part here.
    if (!value)
        return "";
    if (field == ListingField::icon)
        return ListingHash::identity(*value);
    return *value;
}

}  // namespace

std::string RivalChange::id() const {
    return fmt::format("{}|{}|{}|{}|{}", app.id.value_or(0), day.string(), storedValue(field),
                       idPart(before, field), idPart(after, field));
}

RivalChange::Shown RivalChange::shown() const {
    switch (field) {
        case ListingField::icon:
            return Shown::icon;
        case ListingField::descriptionHash:
        case ListingField::screenshotsHash:
            return Shown::rewritten;
        default:
            return Shown::words;
    }
}

}  // namespace quorvel
