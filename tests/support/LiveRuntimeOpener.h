#pragma once
// The live runtime's opener in the data folder of the moment, every request of the runtime's answered
// by `transport` (the real one when none) and its waits passing on `clock` (the system's when none).
#include <memory>
#include <utility>

#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Web/HTTPTransport.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelModels/AppModel/RuntimeOpener.h"

namespace quorvel::testing {

inline RuntimeOpener liveRuntimeOpener(std::shared_ptr<HTTPTransport> transport,
                                       std::shared_ptr<Sleeper> clock) {
    return [transport = std::move(transport), clock = std::move(clock)] {
        if (!transport)
            return Runtime::live(DataPaths::live(), Calendar::utc(), 15, Runtime::curlTransport, clock);
        return Runtime::live(
            DataPaths::live(), Calendar::utc(), 15,
            [transport](double, double) -> std::shared_ptr<HTTPTransport> { return transport; }, clock);
    };
}

}  // namespace quorvel::testing
