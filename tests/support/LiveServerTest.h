#pragma once
// A server session over a temporary data and configuration folder: its store requests are answered
// by a scripted transport (an unscripted one fails) and its waits jump a virtual clock that starts
// at 2026-12-19 09:00 UTC.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "QuorvelCore/Web/Sleeper.h"
#include "support/ScopedVariable.h"
#include "support/ScriptedTransport.h"
#include "support/ServerRig.h"
#include "support/TempFolder.h"
#include "support/Values.h"

namespace quorvel::testing {

class LiveServerTest : public ::testing::Test {
  protected:
    explicit LiveServerTest(const std::string& folderName) : folder(folderName) {}
    void SetUp() override { rig.startLive(transport, clock); }

    TempFolder folder;
    ScopedVariable data{"QUORVEL_DATA_DIR", (folder.path() / "data").string()};
    ScopedVariable config{"XDG_CONFIG_HOME", (folder.path() / "config").string()};
    std::shared_ptr<VirtualSleeper> clock =
        std::make_shared<VirtualSleeper>(testvalues::at("2026-12-19 09:00:00.000"));
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    ServerRig rig;
};

}  // namespace quorvel::testing
