#pragma once
// The readings of their own shape that some kinds of next step carry.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Listings/ListingField.h"
#include "QuorvelCore/Records/Listings/ListingSlot.h"

namespace quorvel {

// The store searches another term than the tracked one.
struct CorrectionReading {
    std::string typed{};
    std::string corrected{};
    Day since{};                             // the first day of the unbroken run of corrections
    std::optional<ListingSlot> inListing{};  // the first slot found to carry the typed term

    bool operator==(const CorrectionReading&) const = default;
};

// Who uses a competitor word.
struct WordUsage {
    std::vector<std::string> apps{};
    std::vector<std::string> keywords{};  // tracked keywords whose results show the word
    bool namesOnly = false;               // seen in app names only

    bool operator==(const WordUsage&) const = default;
};

// What the keyword field of one listing language wastes.
struct WastedReading {
    struct Plural {
        std::string plural{};
        std::string singular{};
        bool operator==(const Plural&) const = default;
    };

    std::string locale{};
    Day readOn{};
    std::vector<std::string> inName{};
    std::vector<std::string> inSubtitle{};
    std::vector<std::string> inNameAndSubtitle{};
    std::vector<std::string> duplicates{};
    std::vector<Plural> plurals{};
    int64_t spaces = 0;  // next to commas
    int64_t commas = 0;  // extra ones
    std::vector<std::string> kept{};
    int64_t freed = 0;
    std::vector<std::string> removed{};

    bool operator==(const WastedReading&) const = default;
};

// One listing change followed to its verdict.
struct VerdictReading {
    struct Keyword {
        int64_t phraseID = 0;
        std::string phrase{};
        double before = 0;  // average rank before the change
        double after = 0;
        bool operator==(const Keyword&) const = default;
    };

    int64_t experimentID = 0;
    ListingField field = ListingField::name;
    std::string country{};
    std::optional<std::string> before{};
    std::optional<std::string> after{};
    Day changedOn{};
    Day verdictOn{};
    std::vector<Keyword> helped{};
    std::vector<Keyword> hurt{};
    int64_t same = 0;
    bool undoable = false;

    bool operator==(const VerdictReading&) const = default;
};

}  // namespace quorvel
