#pragma once
// A key file the user chose in the window's open dialog (a .p8, a service account's JSON), read
// whole. Only an absolute path to a regular file of at most 64 KB is read; anything else is refused
// with the text the settings page shows. The text read is a secret: it goes to the secret store and
// nowhere else.
#include <cstddef>
#include <filesystem>
#include <string>
#include <variant>

namespace quorvel::KeyFile {

inline constexpr size_t limit = 64 * 1024;

// Why the file was not read, in the interface language.
struct Refusal {
    std::string text;
    bool operator==(const Refusal&) const = default;
};

// The file's bytes, or why they were not read. Never blocks on a pipe or a device.
std::variant<std::string, Refusal> read(const std::filesystem::path& path);

}  // namespace quorvel::KeyFile
