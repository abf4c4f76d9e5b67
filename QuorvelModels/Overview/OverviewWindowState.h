#pragma once
// What the window remembers of the overview page: the user's choices (the daily chart's span, kept in
// the preferences, and the scale's country with the app it was chosen for) and what was drawn last,
// from which an overview answer knows whether to sweep in or to be drawn at once.
//
// Lives as long as the server's session; used on the main actor only.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "QuorvelModels/AppModel/Page.h"
#include "QuorvelModels/Overview/OverviewChoices.h"
#include "QuorvelModels/Overview/OverviewPresenter+Page.h"

namespace quorvel {

class AppModel;

// A set with one operation: insert, answering whether the value was new.
template <typename T>
class FirstSight {
  public:
    bool claim(const T& value) { return seen_.insert(value).second; }

  private:
    std::set<T> seen_;
};

namespace OverviewSession {
// The apps whose overview has swept in, for the life of the process.
FirstSight<int64_t>& sweeps();
}  // namespace OverviewSession

// The product and page drawn last, and the page shown when the product last changed.
struct PageAreaMotion {
    std::optional<std::string> drawn{};
    std::optional<Page> quiet{};

    void note(const std::optional<std::string>& product, const std::optional<Page>& page);
    bool operator==(const PageAreaMotion&) const = default;
};

class OverviewWindowState {
  public:
    // `defaults` names the preferences domain the span is kept in; none keeps it in memory only.
    explicit OverviewWindowState(std::optional<std::string> defaults);

    OverviewChoices choices;
    PageAreaMotion area;
    // Whether the app's overview may still sweep in; the default claims it in OverviewSession::sweeps.
    std::function<bool(int64_t)> claim;

    // The overview view with its motion, or none; changes nothing here but the claim it consults.
    std::optional<OverviewPresenter::View> answer(const AppModel& model);
    // The same without the entrance, which it never claims: what can be made ahead of the page's ask.
    std::optional<OverviewPresenter::View> unclaimed(const AppModel& model) const;
    // Whether the app's overview sweeps in now: claims the app's entrance, which is given once, and
    // uses it up without a sweep when `page` is drawn at once.
    bool sweeps(int64_t appID, const std::optional<Page>& page);
    // For a text of unclaimed() as write() wrote it: the same text sweeping in when its app's entrance
    // is claimed now, otherwise nothing (the text goes as it is).
    std::optional<std::string> enter(const std::string& text, const std::optional<Page>& page);
    // What the view's text depends on beside the model: the choices, whether `page` is drawn at
    // once, and whether it has the overview at all (all the view shows of the page). An answer kept
    // under the same key is sent again as it stands.
    std::string keptKey(const std::optional<Page>& page) const;
    // A country (empty: all countries) is chosen for the app shown; a span other than the offered
    // ones is ignored.
    void choose(const AppModel& model, const std::optional<std::string>& country,
                std::optional<int64_t> span);
    void noteDrawn(const AppModel& model);

  private:
    // Whether `page` is the one shown when the product last changed, so that it is drawn without motion.
    bool drawnAtOnce(const std::optional<Page>& page) const;
};

}  // namespace quorvel
