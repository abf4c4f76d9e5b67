#pragma once
// An application model over the live runtime in a private home and its real database, with the
// first-run model made for a chosen region; store searches answer from a FakeSearchService, other store
// requests from a ScriptedTransport, and the runtime's waits jump a virtual clock.
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Onboarding/OnboardingRecord.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelModels/Onboarding/OnboardingModel.h"
#include "QuorvelModels/Screens/Screens.h"
#include "support/AppModelRig.h"
#include "support/FakeSearchService.h"
#include "support/MainAwait.h"
#include "support/RecordBuilders.h"
#include "support/ScopedVariable.h"
#include "support/ScriptedTransport.h"
#include "support/TempFolder.h"
#include "support/Values.h"
#include "support/WaitLimit.h"

namespace quorvel::testing {

// The host of the App Store lookups that a pasted link makes, and two of its answers.
inline const std::string lookupHost = "itunes.apple.com";
inline const std::string noResults = R"({"resultCount":0,"results":[]})";
// One app of that id and name; `more` adds fields to it (a leading comma each).
inline std::string lookupOf(const std::string& id, const std::string& name,
                            const std::string& kind = "software", const std::string& more = "") {
    return R"({"resultCount":1,"results":[{"trackId":)" + id + R"(,"trackName":")" + name + R"(","kind":")" +
           kind + R"(")" + more + "}]}";
}

// Where the App Store lookup of one id in the country is sent.
inline std::string lookupAddress(const std::string& id, const std::string& country) {
    return ITunesLookup::request({id}, country).url;
}

// A runtime opener whose database cannot be opened.
inline Runtime noDatabase() {
    throw std::runtime_error("disk I/O error");
}

// The ids of the found apps (store and store id), in order.
inline std::vector<std::string> ids(const std::vector<FoundApp>& apps) {
    std::vector<std::string> all;
    for (const FoundApp& app : apps)
        all.push_back(app.id());
    return all;
}

struct OnboardingRig : LiveAppModelRig {
    explicit OnboardingRig(std::optional<std::string> region = std::nullopt,
                           BuildKind build = BuildKind::release)
        : OnboardingRig(std::make_shared<ScriptedTransport>(),
                        std::make_shared<VirtualSleeper>(testvalues::at("2026-12-19 09:00:00.000")),
                        std::move(region), build) {}

    std::shared_ptr<VirtualSleeper> sleeper;
    std::shared_ptr<ScriptedTransport> transport;
    std::shared_ptr<FakeSearchService> search = std::make_shared<FakeSearchService>();

    OnboardingModel& flow();
    std::shared_ptr<QuorvelDatabase> database();

    TrackedApp follow(Store store, const std::string& storeID, const std::string& name, bool isMine) {
        return followApp(db(), store, storeID, name, isMine);
    }
    // The saved app of that store and store id, if any.
    std::optional<TrackedApp> stored(Store store, const std::string& storeID) {
        for (const TrackedApp& app : db().apps())
            if (app.store == store && app.storeID == storeID)
                return app;
        return std::nullopt;
    }
    // The progress as written, once a write under way has landed.
    std::optional<std::string> savedProgress() {
        if (flow().isSaving())
            settleUntil([this] { return !flow().isSaving(); });
        return SettingStore::setting(db(), OnboardingRecord::key);
    }
    void saveProgress(const std::string& text) {
        SettingStore::setSetting(db(), OnboardingRecord::key, text);
    }
    // The app tracked on a keyword in a country of its store.
    void trackKeyword(const TrackedApp& app, const std::string& keyword, const std::string& country) {
        const Concept concept_ = db().addConcept(keyword);
        const Phrase phrase =
            db().addPhrase(*concept_.id, *OnboardingCountries::market(country, app.store), keyword);
        db().track(*app.id, *phrase.id, Day{2026, 12, 1});
    }

    bool settleUntil(const std::function<bool()>& done) { return queue.runUntil(done, waitLimit); }
    // Runs a main-actor task to its end and gives its result.
    template <typename T>
    T run(MainTask<T> task) {
        std::optional<T> result;
        auto wrapper = [](MainTask<T> inner, std::optional<T>& out) -> MainTask<void> {
            out = co_await std::move(inner);
        };
        startOnMain(queue, wrapper(std::move(task), result));
        queue.runUntil([&] { return result.has_value(); }, waitLimit);
        if (!result)
            throw std::runtime_error("the task did not end");
        return *result;
    }
    void run(MainTask<void> task) {
        bool done = false;
        auto wrapper = [](MainTask<void> inner, bool& out) -> MainTask<void> {
            co_await std::move(inner);
            out = true;
        };
        startOnMain(queue, wrapper(std::move(task), done));
        if (!queue.runUntil([&] { return done; }, waitLimit))
            throw std::runtime_error("the task did not end");
    }

  private:
    OnboardingRig(std::shared_ptr<ScriptedTransport> transport, std::shared_ptr<VirtualSleeper> sleeper,
                  std::optional<std::string> region, BuildKind build);
};

// A found app as a store search lists it.
inline FoundApp found(Store store, const std::string& storeID, const std::string& name) {
    FoundApp app;
    app.store = store;
    app.storeID = storeID;
    app.name = name;
    return app;
}

}  // namespace quorvel::testing
