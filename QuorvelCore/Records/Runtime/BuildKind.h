#pragma once
// The kind of a build. An owner build lives beside the release build on one computer with names of
// its own (AppIdentity); the shipped programs are release builds. A constant of the build: nothing
// reads a file or the environment to decide it.
#include <array>
#include <optional>
#include <string_view>

namespace quorvel {

enum class BuildKind { owner, release };

inline constexpr std::array<BuildKind, 2> allBuildKinds = {BuildKind::owner, BuildKind::release};

// The kind of these programs.
inline constexpr BuildKind currentBuildKind = BuildKind::release;

// "owner", "release".
std::string_view storedValue(BuildKind kind);
// Exactly one of the stored texts; nothing for any other text, another letter case included.
std::optional<BuildKind> parseBuildKind(std::string_view text);

}  // namespace quorvel
