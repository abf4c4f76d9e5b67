/*
 * Collects facts about the program and this computer into a BugContext and turns them into a
 * subject, a body and one "mailto:" link. thisMac fills the context first; the functions in
 * BugReport only read it, so counts, last measurement and page must be set in between. mail builds
 * on subject and body and checks the finished link before handing it out.
 */
#include "QuorvelCore/Agent/BugReport.h"

#include <sys/utsname.h>
#include <unicode/locid.h>

#include <cstdlib>
#include <vector>

#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/Version.h"
#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/Records/Runtime/Brand.h"
#include "QuorvelCore/Strings/BugReport.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel {

namespace {

// The preprocessor picks the branch, so this names the build's target: an i386 build answers
// "i386" on a 64-bit processor too. RISC-V with 32-bit registers falls through to "unknown".
constexpr std::string_view machineName() {
#if defined(__x86_64__)
    return "x86_64";
#elif defined(__aarch64__)
    return "aarch64";
#elif defined(__i386__)
    return "i386";
#elif defined(__arm__)
    return "arm";
#elif defined(__riscv) && __riscv_xlen == 64
    return "riscv64";
#else
    return "unknown";
#endif
}

// The leading decimal digits of a piece of the kernel's release; 0 when it starts otherwise.
int64_t leadingNumber(std::string_view piece) {
    int64_t number = 0;
    for (char c : piece) {
        if (c < '0' || c > '9')
            break;
        number = number * 10 + (c - '0');
        // Keeps the next multiplication far from overflow, since a number carried on is at most
        // 1,000,000,000. Digits after the stop are dropped: "12345678901" yields 1234567890.
        if (number > 1'000'000'000)
            break;
    }
    return number;
}

// The locale the C library would take for messages (LC_ALL, then LC_MESSAGES, then LANG), read
// through ICU for its region; "C", "POSIX" and a locale without a region give none.
std::optional<std::string> localeRegion() {
    // The first variable that is set and not empty decides alone. With LC_ALL="C" and
    // LANG="de_DE.UTF-8" the answer is no region, because LANG is never reached.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value)
            continue;
        std::string name(value);
        // Cuts the encoding and the modifier, so "de_DE.UTF-8" becomes "de_DE". Without either
        // mark the search gives npos and the whole name stays.
        name = name.substr(0, name.find_first_of(".@"));
        const icu::Locale locale(name.c_str());
        const std::string region = locale.isBogus() ? "" : locale.getCountry();
        if (region.empty())
            return std::nullopt;
        return region;
    }
    return std::nullopt;
}

// Empty when uname fails, which systemText then shows as kernel 0.0.0.
std::string kernelRelease() {
    struct utsname names {};
    if (::uname(&names) != 0)
        return "";
    return names.release;
}

// Every byte printable ASCII that an address may hold, and each "%" followed by two hex digits.
bool formsAddress(std::string_view text) {
    constexpr std::string_view refused = " \"<>\\^`{|}";
    auto isHex = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c <= 0x20 || c >= 0x7F || refused.find(c) != std::string_view::npos)
            return false;
        // The length test comes first, so the two digits are read only when both exist; a link
        // ending in "%4" is refused.
        if (c == '%' && (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])))
            return false;
    }
    return true;
}

}  // namespace

std::string BugContext::systemText(const std::optional<std::string>& distribution,
                                   std::string_view kernelRelease) {
    int64_t numbers[3] = {0, 0, 0};
    std::string_view rest = kernelRelease;
    for (int64_t& number : numbers) {
        // The number is stored before the next dot is looked for, so the last piece still counts.
        // "6.1.0-18-amd64" gives 6, 1 and 0, the text after the third number being ignored; "6.8"
        // leaves the loop early and keeps the preset 0 as its third.
        number = leadingNumber(rest);
        const size_t dot = rest.find('.');
        if (dot == std::string_view::npos)
            break;
        rest.remove_prefix(dot + 1);
    }
    return distribution.value_or("Linux") + " (Linux " + std::to_string(numbers[0]) + "." +
           std::to_string(numbers[1]) + "." + std::to_string(numbers[2]) + ")";
}

BugContext BugContext::thisMac(const BundleInfo& bundle) {
    BugContext context;
    context.version = Quorvel::version;
    // Without the key the version stands alone; with it, version "2.0" and build "57" give "2.0
    // (57)".
    if (auto build = bundle.find("CFBundleVersion"); build != bundle.end())
        context.version += " (" + build->second + ")";
    context.build = currentBuildKind;
    context.system = systemText(Linux::distribution(), kernelRelease());
    context.machine = machineName();
    context.interface = Strings::languageName(Strings::french() ? "fr" : "en");
    context.region = localeRegion();
    return context;
}

namespace BugReport {

std::string subject(const BugContext& context) {
    return Strings::BugReport::subject(context.version);
}

std::string body(const BugContext& context) {
    const std::string dot = " \u00b7 ";
    // The empty strings are the blank lines left for the user's answers. Lines that depend on the
    // context's optional fields are appended afterwards, so the fixed ones keep their places.
    std::vector<std::string> lines = {
        Strings::BugReport::happened(),
        "",
        "",
        Strings::BugReport::expected(),
        "",
        "",
        Strings::BugReport::steps(),
        "1. ",
        "2. ",
        "",
        "\u2014\u2014",
        Strings::BugReport::contextHeader(),
        std::string(Brand::name) + " " + context.version + dot + std::string(storedValue(context.build)),
        context.system + dot + context.machine,
        Strings::BugReport::interface(context.interface, context.region),
        Strings::BugReport::apps(context.mine, context.others, context.keywords, context.countries),
    };
    if (context.lastMeasurement)
        lines.push_back(Strings::BugReport::lastMeasurement(*context.lastMeasurement));
    if (context.page)
        lines.push_back(Strings::BugReport::page(*context.page));

    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The break goes before each line but the first, so the text does not end with one.
        if (i > 0)
            text += '\n';
        text += lines[i];
    }
    return text;
}

std::string mail(const BugContext& context) {
    // What a query may hold unencoded beyond letters, digits and "-._~", less "&", "+", "=", "?" and
    // "#", which would split the query or change its items.
    constexpr std::string_view alsoKept = "!$'()*,/:;@";
    const std::string bare = "mailto:" + std::string(address);
    // Subject and body are encoded separately, before joining, so the "?", "&" and "=" written
    // here remain the only ones that divide the query. An "&" in a page title becomes "%26".
    const std::string link = bare + "?subject=" + WebAddress::percentEncoded(subject(context), alsoKept) +
                             "&body=" + WebAddress::percentEncoded(body(context), alsoKept);
    // The fallback drops subject and body together rather than giving out a partly filled link.
    return formsAddress(link) ? link : bare;
}

}  // namespace BugReport

}  // namespace quorvel
