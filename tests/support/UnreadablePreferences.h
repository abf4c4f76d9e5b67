#pragma once
// The ways a preferences file that holds keys can fail to read for a moment: garbage, cut in half,
// one member nested past the parse's limit, a file past the size read, a link to nothing (a disk not
// mounted yet) and mode 000. Root reads a file of any
// mode, so under root the last is a link to itself, which no one can open.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/JSON.h"
#include "support/FileText.h"

namespace quorvel::testing {

struct UnreadablePreferences {
    const char* what;
    // Puts the damaged file in place of one that holds `good`.
    void (*damage)(const std::filesystem::path& file, const std::string& good);

    // Puts the good file back, readable.
    static void restore(const std::filesystem::path& file, const std::string& good) {
        std::filesystem::remove(file);
        testfiles::write(file, good);
    }

    static std::vector<UnreadablePreferences> cases() {
        return {
            {"garbage", [](const std::filesystem::path& file,
                           const std::string&) { testfiles::write(file, "\x01\x7f not JSON at all"); }},
            {"cut in half",
             [](const std::filesystem::path& file, const std::string& good) {
                 testfiles::write(file, good.substr(0, good.size() / 2));
             }},
            {"a member nested past the limit",
             [](const std::filesystem::path& file, const std::string& good) {
                 const size_t depth = maxJSONDepth + 44;
                 testfiles::write(file, good.substr(0, good.size() - 1) + ",\"deep\":" +
                                            std::string(depth, '[') + std::string(depth, ']') + "}");
             }},
            {"past the size read",
             [](const std::filesystem::path& file, const std::string& good) {
                 testfiles::write(file, good.substr(0, good.size() - 1) + ",\"pad\":\"" +
                                            std::string(Files::smallFileLimit, 'x') + "\"}");
             }},
            {"a link to nothing",
             [](const std::filesystem::path& file, const std::string&) {
                 std::filesystem::remove(file);
                 std::filesystem::create_symlink(file.parent_path() / "not-mounted" / file.filename(), file);
             }},
            {"mode 000",
             [](const std::filesystem::path& file, const std::string& good) {
                 testfiles::write(file, good);
                 if (::geteuid() != 0) {
                     std::filesystem::permissions(file, std::filesystem::perms::none);
                     return;
                 }
                 std::filesystem::remove(file);
                 std::filesystem::create_symlink(file.filename(), file);
             }},
        };
    }
};

}  // namespace quorvel::testing
