#pragma once
// One load of the shown page for its app, as a screen's page read gets it (ScreenModel::load): the app
// and the day it reads for, and how its reading lands in the application model: only while the load
// is still the current one and its app still on screen, a failure kept among the problems under the
// read's key. Main thread only.
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelModels/AppModel/Page.h"
#include "QuorvelModels/Shared/OffMainRead.h"

namespace quorvel {

class AppModel;
class QuorvelDatabase;
struct PageReads;

class PageLoad {
  public:
    // The model's current load, for `app`; the model has its runtime.
    PageLoad(AppModel& model, TrackedApp app);

    AppModel& model;
    const TrackedApp app;
    const Day day;
    const int64_t run;
    const std::shared_ptr<QuorvelDatabase> db;
    const Calendar calendar;
    const Instant now;  // on the runtime's clock, which its time-bound reads read at

    // Whether this load is still the current one and its app still the one on screen.
    bool current() const;
    // Whether this load is still the model's current one, whatever app is on screen.
    bool latest() const;
    // Where the model keeps what the loads read for the pages (its pageReads()).
    PageReads& reads() const;
    // The page the model shows now (its page, untracked).
    const std::optional<Page>& shownPage() const;
    // The days the model's keyword charts show now (its keywordDays, untracked).
    int64_t keywordDays() const;
    // `read` run off the main thread (readOffMain), its value or failure given back once the keyword
    // counts of a refresh under way are set: the page's data never lands beside the counts of before.
    template <typename Read>
    auto read(std::string_view where, Read read) const -> MainTask<Reading<std::invoke_result_t<Read&>>> {
        auto reading = readOffMain(where, std::move(read));
        Reading<std::invoke_result_t<Read&>> got = co_await reading;
        co_await countsSet();
        co_return got;
    }
    // While current: `assign` with the reading's value and the problem under `key` cleared, or, for a
    // failed reading, that problem set.
    template <typename T, typename Assign>
    void apply(const std::string& key, Reading<T>& reading, Assign assign) {
        if (!current())
            return;
        if (const std::exception_ptr* error = std::get_if<std::exception_ptr>(&reading)) {
            failed(key, *error);
            return;
        }
        assign(std::get<T>(std::move(reading)));
        succeeded(key);
    }
    // Waits until the keyword counts of the refresh under way are set (ShownLoad::countsSet).
    MainTask<void> countsSet() const;
    // The problem under `key`: set with the failure's text, or cleared.
    void failed(const std::string& key, const std::exception_ptr& error);
    void succeeded(const std::string& key);
};

}  // namespace quorvel
