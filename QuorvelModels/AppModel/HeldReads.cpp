#include "QuorvelModels/AppModel/HeldReads.h"

#include <string>
#include <utility>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Database/DataVersion.h"
#include "QuorvelModels/AppModel/ScreenModel.h"

namespace quorvel {

HeldReads::HeldReads(std::shared_ptr<const QuorvelDatabase> db)
    : version_(std::make_unique<DataVersion>(std::move(db))) {}

HeldReads::~HeldReads() = default;

int64_t HeldReads::generation() {
    std::lock_guard guard(lock_);
    bool moved = true;
    try {
        moved = version_->moved();
    } catch (const Error& error) {
        // Counted as moved: the page is read again, and meets the failure itself.
        Log::line(std::string("Reading the database's data version failed: ") + error.what());
    }
    if (moved)
        ++generation_;
    return generation_;
}

bool HeldReads::Over::showsAgainOver(const Over& now, Instant at, const ScreenModel& screen) const {
    // The pages are the screen's to compare: a page of another kind may show what was read for this.
    // The turn is known only of a read made: the showing's own clock is held against it.
    Over key = now;
    key.page = page;
    key.turns = turns;
    return key == *this && at < turns && screen.showsAgain(page, now.page);
}

void HeldReads::hold(const ScreenModel* screen, Over over) {
    held_.insert_or_assign(screen, std::move(over));
}

void HeldReads::forget(const ScreenModel* screen) {
    held_.erase(screen);
}

const HeldReads::Over* HeldReads::heldBy(const ScreenModel* screen) const {
    auto found = held_.find(screen);
    return found == held_.end() ? nullptr : &found->second;
}

}  // namespace quorvel
