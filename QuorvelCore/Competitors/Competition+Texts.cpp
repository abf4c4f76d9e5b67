// A competition's level and median in words: the texts stand above the record, so they are written here.
#include "QuorvelCore/Records/Search/Competition.h"

#include "QuorvelCore/Strings/Competition.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel {

std::string Competition::word(Level level) {
    switch (level) {
        case Level::low:
            return Strings::Competition::low();
        case Level::medium:
            return Strings::Competition::medium();
        case Level::high:
            return Strings::Competition::high();
        case Level::veryHigh:
            return Strings::Competition::veryHigh();
    }
    return Strings::Competition::low();
}

std::string Competition::detail() const {
    return Strings::Competition::median(Strings::compactCount(medianReviews));
}

}  // namespace quorvel
