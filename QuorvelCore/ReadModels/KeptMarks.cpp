#include "QuorvelCore/ReadModels/KeptMarks.h"

#include <algorithm>

namespace quorvel::ReadModels {

namespace {

// A mark holds these and no more: a field added to it stops the build here until add and forEach
// keep it.
constexpr bool markHoldsWhatIsKept() {
    [[maybe_unused]] auto [day, phraseID, kind, rank] = TodayReadStore::FinalMark{};
    return true;
}
static_assert(markHoldsWhatIsKept());

// Every kind's value fits the byte it is kept in.
static_assert(static_cast<int>(TodayReadStore::FinalMark::Kind::other) <=
              std::numeric_limits<uint8_t>::max());

}  // namespace

void KeptMarks::add(const TodayReadStore::FinalMark& mark) {
    const auto day = std::lower_bound(days_->begin(), days_->end(), mark.day);
    const auto place = static_cast<size_t>(day - days_->begin());
    if (day == days_->end() || *day != mark.day || place >= maxDays ||
        mark.rank < std::numeric_limits<int32_t>::min() || mark.rank > std::numeric_limits<int32_t>::max()) {
        whole_.push_back(mark);
        return;
    }
    kept_.push_back(Kept{mark.phraseID, static_cast<int32_t>(mark.rank), static_cast<uint16_t>(place),
                         static_cast<uint8_t>(mark.kind)});
}

}  // namespace quorvel::ReadModels
