#pragma once
// The listing of an app in one country as the step rules see it: its two visible lines, the keyword
// field where one is known, and the listing language that serves the country.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/AI/ProposalLanguage.h"
#include "QuorvelCore/Listings/Fiche.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Listings/ListingSlot.h"

namespace quorvel {

class QuorvelDatabase;

struct LiveListing {
    Store store = Store::appStore;
    Day day{};             // of the snapshot the first line was read from
    std::string first{};   // the name; the title on Google Play
    std::string second{};  // the subtitle; the short description on Google Play
    std::optional<std::string> keywords{};
    std::optional<Day> keywordsReadOn{};  // present exactly when keywords is
    std::vector<std::string> keep{};      // words and keyword items the user keeps
    ProposalLanguage language{};

    // The first line's slot (name, title on Google Play) gives `first`, the second's (subtitle, short
    // description) `second`, keywords the keyword field; any other slot nothing.
    std::optional<std::string> text(ListingSlot slot) const;
    static ListingSlot firstSlot(Store store);
    static ListingSlot secondSlot(Store store);
    // The two sheet lines with their labels and limits.
    std::vector<FicheLine> lines() const;
    // A keep entry equal to the item trimmed, both composed and lower-cased.
    bool isKept(std::string_view item) const;

    // The app's live listing per country of `countries`; a country whose snapshots lack the name, or
    // the second line within 30 earlier snapshots, has none. Each country is served by the first of
    // the app's listing languages that reaches it (else one of its own: the storefront's default
    // locale, else the country code); on the Apple stores the keyword field, its day and the kept
    // words come from the newest proposal of that locale that recorded one. Throws the database's
    // error.
    static std::map<std::string, LiveListing> read(const QuorvelDatabase& db, const TrackedApp& app,
                                                   const std::set<std::string>& countries, Day today);

    bool operator==(const LiveListing&) const = default;
};

}  // namespace quorvel
