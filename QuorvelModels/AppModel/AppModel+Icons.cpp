/*
 * Fills the folder of app icons and raises a version when its number of entries changes.
 * fetchIcons() and fillFaces() each start a job off the main thread that works on an IconCache,
 * and fillThenCount() then has noteIcons() recount the folder. Views follow the folder through
 * `iconsVersion`. Without a runtime these operations do nothing, as the folder lies under its data
 * root.
 */
#include <system_error>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Catalogue/FaceFiller.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Search/LiveSearchService.h"
#include "QuorvelModels/AppModel/AppModel+Icons.h"
#include "QuorvelModels/AppModel/AppModel.h"

namespace quorvel {

namespace {

// The work runs on a thread of its own; the model only counts the folder afterwards.
MainTask<void> fillThenCount(std::shared_ptr<AppModel> model, std::function<void()> work) {
    // `work` is a parameter kept in the coroutine's frame, so the reference stays valid until the
    // job has ended.
    co_await offMain([&work] { work(); });
    model->noteIcons();
}

// Entries of the folder, dot files included; 0 when it cannot be listed.
int64_t entryCount(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return 0;
    int64_t count = 0;
    // A listing that fails part way gives the entries counted so far, not 0.
    for (auto end = std::filesystem::directory_iterator(); entries != end; entries.increment(error)) {
        if (error)
            break;
        ++count;
    }
    return count;
}

}  // namespace

// Needs a runtime: each caller here tests `runtime_` first.
std::filesystem::path AppModel::iconFolder() const {
    return runtime_->paths.root / "icons";
}

std::optional<IconCache> AppModel::icons() const {
    if (!runtime_)
        return std::nullopt;
    return IconCache(iconFolder());
}

void AppModel::fetchIcons() {
    if (!runtime_)
        return;
    // The job gets its own handles, so it never reaches into the model or its runtime from the
    // other thread.
    auto db = runtime_->db;
    auto fetcher = runtime_->fetcher;
    IconCache cache(iconFolder());
    startOnMain(main_, fillThenCount(shared_from_this(), [db, fetcher, cache] {
                    // Unreadable: nothing to fetch this time.
                    const std::vector<IconWanted> wanted = orElse(
                        "reading the wanted icons", [&] { return StoreAppStore::iconsWanted(*db); },
                        [](std::exception_ptr) { return std::vector<IconWanted>(); });
                    cache.fetchMissing(wanted, *fetcher, iconLimit);
                }));
}

void AppModel::fillFaces() {
    if (!runtime_)
        return;
    auto db = runtime_->db;
    auto search = runtime_->search;
    auto fetcher = runtime_->fetcher;
    IconCache cache(iconFolder());
    startOnMain(main_, fillThenCount(shared_from_this(), [db, search, fetcher, cache] {
                    // Faces are filled again after the next additions: a failure is nothing to tell the user.
                    orElse(
                        "filling the app faces",
                        [&] { FaceFiller::fill(*db, *search, cache, *fetcher, iconLimit, now()); },
                        [](std::exception_ptr) {});
                }));
}

void AppModel::noteIcons() {
    if (!runtime_)
        return;
    const int64_t count = entryCount(iconFolder());
    if (iconCount.get() == count)
        return;
    // The version rises by one whatever the difference: 40 entries becoming 43 moves it once, and
    // an unchanged count leaves it alone.
    iconCount = count;
    iconsVersion = iconsVersion.untracked() + 1;
}

std::optional<IconCache> iconCacheOf(const AppModel& model) {
    return model.icons();
}

void noteIconsOf(AppModel& model) {
    model.noteIcons();
}

int64_t iconsVersionOf(const AppModel& model) {
    return model.iconsVersion.get();
}

}  // namespace quorvel
