#pragma once
// The bug report: an e-mail to the maker's support address with a ready subject and a body that
// leaves room for the user's words, then lists what the program knows of this computer. Nothing is
// sent by the system; the caller opens the "mailto:" link or copies the texts.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Records/Runtime/BuildKind.h"
#include "QuorvelCore/Vocabulary/MakerAddresses.h"

namespace quorvel {

struct BugContext {
    std::string version;  // the program version, the build number in brackets
    BuildKind build = currentBuildKind;
    std::string system;                   // the distribution and the kernel version
    std::string machine;                  // the processor architecture of the build
    std::string interface;                // the name of the interface language
    std::optional<std::string> region{};  // the region of the user's locale
    int64_t mine = 0;                     // the user's own apps
    int64_t others = 0;                   // the other followed apps
    int64_t keywords = 0;
    int64_t countries = 0;
    std::optional<std::string> lastMeasurement{};
    std::optional<std::string> page{};  // the title of the page on screen

    // The bundle's information dictionary; Linux builds carry none, so it is usually empty.
    using BundleInfo = std::map<std::string, std::string>;

    // This computer: the version (with "CFBundleVersion" of the bundle when there is one), the build
    // kind, system, machine, interface language and locale region; counts 0, no last measurement and
    // no page, for the caller to fill. Never fails.
    static BugContext thisMac(const BundleInfo& bundle = {});

    // "<distribution or Linux> (Linux <major>.<minor>.<patch>)" from the kernel's release text
    // ("6.1.0-18-amd64"); a missing number counts 0.
    static std::string systemText(const std::optional<std::string>& distribution,
                                  std::string_view kernelRelease);

    bool operator==(const BugContext&) const = default;
};

namespace BugReport {

// The maker's support mailbox; forms a valid "mailto:" link on its own.
inline constexpr std::string_view address = MakerAddresses::support;

// Strings::BugReport::subject of the context's version.
std::string subject(const BugContext& context);
// The questions, the context header and the context lines, joined by "\n" with none at the end:
// 16 lines, one more each for a last measurement and a page.
std::string body(const BugContext& context);
// "mailto:<address>?subject=...&body=..." with every character outside a URL query's unencoded set,
// and "&", "+", "=", "?" and "#", percent-encoded as UTF-8; the bare "mailto:<address>" should that
// not form a valid address.
std::string mail(const BugContext& context);

}  // namespace BugReport

}  // namespace quorvel
