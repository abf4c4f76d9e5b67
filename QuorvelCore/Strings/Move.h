#pragma once
// Texts of moving the application into the Applications folder. The Linux build never offers the move; other
// texts name some of these.
#include <string>
#include <string_view>

#include "QuorvelCore/Records/Runtime/AppMove.h"
#include "QuorvelCore/Records/Runtime/AppPlacement.h"

namespace quorvel::Strings::Move {

std::string title();
// Names the folder only for an `elsewhere` placement.
std::string detail(const AppPlacement& placement);
std::string move();
std::string openItYourself();
std::string notNow();
// Of the item in the way only its last path component is shown.
std::string refused(const AppMove::Refusal& refusal);
std::string failed(std::string_view reason);

}  // namespace quorvel::Strings::Move
