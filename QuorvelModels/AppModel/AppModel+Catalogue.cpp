// The developer's own catalogue on the apps page: reading it into the chooser, and adding the apps
// the user ticked there as their own followed apps.
#include <unicode/locid.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Catalogue/CatalogueReader.h"
#include "QuorvelCore/Catalogue/DeveloperCatalogue.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Strings/Catalogue.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelCore/Web/Icons/IconCache.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Shared/CatalogueModel.h"

namespace quorvel {

namespace {

// The language of the computer's locale ("fr"), which Google Play pages are asked in; "en" when the
// locale names none.
std::string localeLanguage() {
    const icu::Locale& locale = icu::Locale::getDefault();
    const std::string_view language = locale.isBogus() ? std::string_view() : locale.getLanguage();
    return language.empty() ? "en" : std::string(language);
}

// The page shows no picture from the network: the lists' pictures go into the icon cache, from which
// the page asks for them as for every other app's icon.
MainTask<void> fetchPictures(std::shared_ptr<AppModel> model, IconCache cache,
                             std::shared_ptr<Fetcher> fetcher, std::vector<IconWanted> wanted) {
    auto fetching = offMain([&] { cache.fetchMissing(wanted, *fetcher, AppModel::iconLimit); });
    co_await fetching;
    model->noteIcons();
}

std::vector<IconWanted> picturesOf(const std::vector<CatalogueList>& lists) {
    std::vector<IconWanted> wanted;
    for (const CatalogueList& list : lists)
        for (const CatalogueApp& app : list.apps)
            if (app.icon)
                wanted.push_back(IconWanted{app.store, app.storeID, *app.icon});
    return wanted;
}

}  // namespace

MainTask<void> AppModel::readCatalogue(std::shared_ptr<CatalogueModel> catalogue,
                                       std::optional<std::vector<TrackedApp>> yourApps) {
    if (!runtime_) {
        catalogue->state = CatalogueModel::State::nothing;
        co_return;
    }
    std::vector<TrackedApp> apps;
    if (yourApps) {
        apps = std::move(*yourApps);
    } else {
        for (TrackedApp& app : allApps())
            if (app.isMine)
                apps.push_back(std::move(app));
    }
    // The account APIs go straight to a transport of their own, never through the fetcher's pacing:
    // 30 s a request, the transports' usual bound for a whole answer.
    const std::shared_ptr<Sleeper> clock = runtime_->sleeper;
    const CatalogueReader reader(
        runtime_->fetcher,
        runtime_->transports(RuntimeSettings::requestTimeout, RuntimeSettings::resourceTimeout),
        CatalogueReader::storedKeys, CatalogueReader::storedServiceAccount, [clock] { return clock->now(); });
    // A person waits for the whole reading.
    auto reading = offMain([reader, apps, country = localeCountry(), language = localeLanguage()] {
        return Fetcher::interactive.withValue(true, [&] { return reader.read(apps, country, language); });
    });
    CatalogueReader::Reading read = co_await reading;
    const bool any = std::any_of(read.lists.begin(), read.lists.end(),
                                 [](const CatalogueList& list) { return !list.apps.empty(); });
    std::vector<IconWanted> wanted = picturesOf(read.lists);
    catalogue->lists = std::move(read.lists);
    catalogue->offline = read.offline;
    catalogue->state = any ? CatalogueModel::State::read : CatalogueModel::State::nothing;
    if (!wanted.empty())
        startOnMain(main_, fetchPictures(shared_from_this(), IconCache(iconFolder()), runtime_->fetcher,
                                         std::move(wanted)));
}

MainTask<AppModel::Outcome> AppModel::addCatalogue(std::vector<CatalogueApp> apps) {
    if (!runtime_)
        co_return Outcome{Strings::Notice::noDatabase(), false};
    if (apps.empty())
        co_return Outcome{Strings::Catalogue::noneChosen(), false};
    auto adding = offMain([db = runtime_->db, apps, country = localeCountry(), now = runtime_->now()] {
        return DeveloperCatalogue::add(apps, *db, country, now);
    });
    std::vector<TrackedApp> added;
    std::optional<std::string> failed;
    try {
        added = co_await adding;
    } catch (const CancellationError&) {
        throw;
    } catch (const std::exception& error) {
        logUnexpected("adding apps of the catalogue");
        failed = Strings::Errors::plain(error);
    }
    if (failed)
        co_return Outcome{Strings::Notice::addFailed(*failed), false};
    co_await refresh();
    fillFaces();
    co_return Outcome{Strings::Catalogue::added(static_cast<int64_t>(added.size())), true};
}

}  // namespace quorvel
