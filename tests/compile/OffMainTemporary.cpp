// Compiled by the test run, never built: as it stands it must not compile, since work that owns a
// string is awaited as a temporary of offMain; with KELDRA_NAMED_AWAITER the same work, awaited by
// name, must.
#include <cstddef>
#include <string>

#include "QuorvelCore/Base/MainTask.h"

namespace OffMainTemporary {

quorvel::MainTask<size_t> length(std::string text) {
#ifdef KELDRA_NAMED_AWAITER
    auto measuring = quorvel::offMain([text] { return text.size(); });
    co_return co_await measuring;
#else
    co_return co_await quorvel::offMain([text] { return text.size(); });
#endif
}

}  // namespace OffMainTemporary
