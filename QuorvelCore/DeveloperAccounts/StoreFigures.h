#pragma once
// The state of an app's download figures from the developer's own store account, as the
// setup checklist and the overview header show it. No stored form.
#include <optional>

#include "QuorvelCore/Records/Listings/HistoryStatusKind.h"

namespace quorvel {

enum class StoreFigures { known, notConnected, permissionMissing, roleMissing, waiting, failed };

// The rule of StoreFigures.of(downloads:accountSaved:status:): `downloadsPresent` is whether the
// optional StoreDownloads is there (nothing else of it is read); `status` is the case of the optional
// HistoryStatus of the app's store-data import.
//   downloads present -> known; else no account saved -> notConnected; else by the status:
//   none, ready, preparing, reading, noCaptures -> waiting; failed -> failed; notConnected,
//   roleMissing, permissionMissing -> the case of the same name.
StoreFigures storeFiguresOf(bool downloadsPresent, bool accountSaved,
                            std::optional<HistoryStatusKind> status);

// True for known, waiting and failed.
bool connected(StoreFigures figures);

}  // namespace quorvel
