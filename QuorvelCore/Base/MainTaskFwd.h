#pragma once
// MainTask by name, for a header that only declares functions returning one (MainTask.h).

namespace quorvel {

template <typename T = void>
class MainTask;

}  // namespace quorvel
