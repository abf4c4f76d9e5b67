#pragma once
// The state of today's measurement of an app, as the overview's seal shows it.
namespace quorvel {

enum class SealState { complete, partial, suspect, interrupted, noRunToday };

}  // namespace quorvel
