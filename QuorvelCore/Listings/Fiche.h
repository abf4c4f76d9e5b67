#pragma once
// The listing sheet: the words the stores match in a text, the lines of a listing that carry search
// words with their character limits, and where a keyword's words sit in those lines. Pure functions.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Listings/ListingSnapshot.h"

namespace quorvel {

struct FicheLine {
    std::string label{};  // the field's name in the interface language
    std::string text{};
    int64_t limit = 0;

    // User-perceived characters (extended grapheme clusters).
    int64_t count() const;
    bool isOver() const { return count() > limit; }

    bool operator==(const FicheLine&) const = default;
};

// Where a keyword's words sit: all in the name, all in the second line, all in one of the two,
// some of them (the missing ones listed, lower-cased, in order), or none.
struct FichePlace {
    enum class Kind { partly, name, second, both, absent };
    Kind kind = Kind::absent;
    std::vector<std::string> missing{};  // partly only

    static FichePlace partly(std::vector<std::string> missing) { return {Kind::partly, std::move(missing)}; }
    static FichePlace of(Kind kind) { return {kind, {}}; }

    bool operator==(const FichePlace&) const = default;
};

// The sheet of an app in one country as the market page shows it.
struct ListingFiche {
    Day day{};  // the day of the listing read
    std::vector<FicheLine> lines{};
    std::vector<std::string> absent{};  // keywords whose words the listing lacks, in row order

    bool operator==(const ListingFiche&) const = default;
};

namespace Fiche {

// Lower-cased and split at every character that is neither a letter nor a number.
std::vector<std::string> words(std::string_view text);
// A spaceless-script word as a substring of the lower-cased text, any other word as one of its words;
// canonically equivalent texts compare equal.
bool contains(std::string_view text, std::string_view word);
// Only the first two lines count. The lines of the latest sheets asked about on the calling thread
// are split once for all the keywords placed in them.
FichePlace place(std::string_view keyword, const std::vector<FicheLine>& lines);

// The name, then the subtitle (Apple stores) or the short description (Google Play), when present.
std::vector<FicheLine> lines(const ListingSnapshot& snapshot, Store store);

}  // namespace Fiche

}  // namespace quorvel
