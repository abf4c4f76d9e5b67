#pragma once
// The listing proposer's model: which app it works on. The proposal, the facts and the store writes
// it will keep belong to that app and are forgotten when the app changes.
#include <functional>
#include <optional>
#include <string>

#include "QuorvelCore/Base/Observation.h"
#include "QuorvelCore/Records/TrackedApp.h"
#include "QuorvelCore/Runtime/Runtime.h"

namespace quorvel {

class ProposerModel {
  public:
    explicit ProposerModel(std::optional<Runtime> runtime) : runtime_(std::move(runtime)) {}
    ProposerModel(const ProposerModel&) = delete;
    ProposerModel& operator=(const ProposerModel&) = delete;

    ObservationRegistrar registrar;
    // The app the proposer shows; none before the first app is entered.
    Observed<std::optional<TrackedApp>> app{registrar, std::nullopt};
    // Told the text of an operation that failed.
    std::function<void(const std::string&)> fail = [](const std::string&) {};

    // Switches to that app, or to none.
    void enter(const std::optional<TrackedApp>& next);

  private:
    std::optional<Runtime> runtime_;
};

}  // namespace quorvel
