// Facts about this computer, the process's file-creation mask and its freed memory.
#include <malloc.h>

#include <cstdlib>
#include <string_view>

#include "QuorvelCore/Base/DiskSpace.h"
#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/ValidUTF8.h"

// Lookups that read files go through readText, which turns a failed read into an empty optional,
// so callers get no reason for it. The public machineID and distribution only supply the system
// paths to their detail overloads, which do the work. The remaining functions forward to
// DiskSpace, Files or malloc, or copy the environment block into a map.
extern char** environ;

namespace quorvel::Linux {

namespace {

bool isQuote(char c) {
    return c == '"' || c == '\'';
}

// The file as UTF-8 text; nothing when it is missing, unreadable or not UTF-8.
std::optional<std::string> readText(const std::filesystem::path& file) {
    Files::FileRead read = Files::read(file, Files::smallFileLimit);
    if (!read.wasRead() || !isValidUTF8(read.contents))
        return std::nullopt;
    return std::move(read.contents);
}

}  // namespace

namespace detail {

// Tries the files in order; one that is unreadable or holds only whitespace is passed over for the
// next.
std::optional<std::string> machineID(const std::vector<std::filesystem::path>& files) {
    for (const std::filesystem::path& file : files) {
        if (std::optional<std::string> text = readText(file)) {
            std::string id = trimmingWhitespace(*text);
            if (!id.empty())
                return id;
        }
    }
    return std::nullopt;
}

std::optional<std::string> distribution(const std::filesystem::path& osRelease) {
    std::optional<std::string> text = readText(osRelease);
    if (!text)
        return std::nullopt;
    constexpr std::string_view key = "PRETTY_NAME=";
    std::string_view rest = *text;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // Without a final newline, `end` is npos and `end + 1` would wrap to 0, so the loop would
        // repeat the same line forever.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.substr(0, key.size()) != key)
            continue;
        std::string_view name = line.substr(key.size());
        while (!name.empty() && isQuote(name.front()))
            name.remove_prefix(1);
        while (!name.empty() && isQuote(name.back()))
            name.remove_suffix(1);
        // Copied because `name` only views the local `text`. An empty value gives an empty string,
        // not nullopt.
        return std::string(name);
    }
    return std::nullopt;
}

}  // namespace detail

std::optional<std::string> machineID() {
    return detail::machineID({"/etc/machine-id", "/var/lib/dbus/machine-id"});
}

std::optional<std::string> distribution() {
    return detail::distribution("/etc/os-release");
}

std::optional<int64_t> freeBytes(const std::filesystem::path& path) {
    return DiskSpace::freeBytes(path);
}

void keepFilesPrivate() {
    Files::useOwnerOnlyMask();
}

// The argument 0 asks for no spare padding to be kept at the top of the heap.
void giveBackFreedMemory() {
    ::malloc_trim(0);
}

std::map<std::string, std::string> environment() {
    std::map<std::string, std::string> variables;
    // `environ` itself can be null, for instance after clearenv.
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string_view text = *entry;
        // Splits at the first '=', so "A=b=c" gives A the value "b=c".
        const size_t equals = text.find('=');
        if (equals == std::string_view::npos)
            continue;
        // The first definition of a name is the one getenv answers.
        variables.emplace(std::string(text.substr(0, equals)), std::string(text.substr(equals + 1)));
    }
    return variables;
}

}  // namespace quorvel::Linux
