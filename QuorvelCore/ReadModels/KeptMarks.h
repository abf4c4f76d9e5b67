#pragma once
// A competitor's finals on a few days, each kept in 16 bytes: a competitor of a large account has a
// million of them on the days the overtakes look at.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "QuorvelCore/Database/TodayReadStore.h"
#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel::ReadModels {

// Each mark as its phrase, its day's place among the days, its kind and its rank. A mark whose rank
// needs more than 32 bits, whose day is not among the days, or whose day's place is past what 16 bits
// hold (maxDays) is kept whole beside them: every mark comes back as it was added.
class KeptMarks {
  public:
    // The days a place among them is kept for; the marks of later days are kept whole.
    static constexpr size_t maxDays = size_t{std::numeric_limits<uint16_t>::max()} + 1;

    // `days` ascending; it outlives the marks.
    explicit KeptMarks(const std::vector<Day>& days) : days_(&days) {}

    void add(const TodayReadStore::FinalMark& mark);
    // Each mark as added, the packed ones first, each group in the order added.
    template <typename Visit>
    void forEach(const Visit& visit) const {
        for (const Kept& kept : kept_)
            visit(TodayReadStore::FinalMark{(*days_)[kept.day], kept.phraseID,
                                            static_cast<TodayReadStore::FinalMark::Kind>(kept.kind),
                                            kept.rank});
        for (const TodayReadStore::FinalMark& mark : whole_)
            visit(mark);
    }
    // How many are kept whole.
    size_t wholeCount() const { return whole_.size(); }

  private:
    struct Kept {
        int64_t phraseID;
        int32_t rank;
        uint16_t day;
        uint8_t kind;
    };
    static_assert(sizeof(Kept) == 16);

    const std::vector<Day>* days_;
    std::vector<Kept> kept_;
    std::vector<TodayReadStore::FinalMark> whole_;
};

}  // namespace quorvel::ReadModels
