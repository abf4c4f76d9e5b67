#pragma once
// Free disk space, behind a plain function type so that code deciding on it can be tested with any
// figure.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace quorvel::DiskSpace {

// The free bytes available to this user (not to root) on the file system holding the path; nothing
// when the file system cannot be asked.
std::optional<int64_t> freeBytes(const std::filesystem::path& path);

// A source of free-space figures for a path: freeBytes, or a fake in tests.
using Probe = std::function<std::optional<int64_t>(const std::filesystem::path&)>;

}  // namespace quorvel::DiskSpace
