/*
 * Checks the bug report a user can send by mail: its body and subject in English and French, the
 * mailto link made from them, and the context about the computer that fills them. Most body tests
 * start from one fixed context, so the expected text is known in full, and some find a line by its
 * position, which ties them to the order of the template. The context tests instead read the
 * running computer, with the locale variables pinned so that the region is predictable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/Agent/BugReport.h"
#include "QuorvelCore/Base/Version.h"
#include "QuorvelCore/Strings/BugReport.h"
#include "support/ScopedVariable.h"
#include "support/TextCases.h"

using namespace quorvel;
using quorvel::testing::ScopedVariable;
using quorvel::textcases::in;

namespace {

// lastMeasurement and page stay unset, so a body made from this has no optional lines. Tests that
// need them fill them in on their own copy.
BugContext sample() {
    BugContext context;
    context.version = Quorvel::version;
    context.build = BuildKind::release;
    context.system = "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0)";
    context.machine = "x86_64";
    context.interface = "en";
    context.region = "GB";
    context.mine = 2;
    context.others = 5;
    context.keywords = 40;
    context.countries = 3;
    return context;
}

// Empty lines are kept, because the tests address lines by index. Text without a newline gives one
// line, and a newline at the end gives a last empty one.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        // On the last line end is npos, and npos - start is still more than what is left, so
        // substr takes the rest of the text.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

TEST(BugReport, BodyInBothLanguages) {
    // The version is spliced in from Quorvel::version so that a new release does not break these
    // texts. A missing region drops its separator as well, and counts of 1 keep the plural
    // wording.
    textcases::expectBothLanguages({
        {"body", [] { return BugReport::body(sample()); },
         "What happened?\n"
         "\n"
         "\n"
         "What did you expect?\n"
         "\n"
         "\n"
         "Steps to reproduce (if you know them):\n"
         "1. \n"
         "2. \n"
         "\n"
         "\u2014\u2014\n"
         "Added by Keldra to help us understand (change or delete anything):\n"
         "Keldra " +
             std::string(Quorvel::version) +
             " \u00b7 release\n"
             "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0) \u00b7 x86_64\n"
             "Interface: en \u00b7 region GB\n"
             "Apps: 2 yours, 5 followed \u00b7 40 keywords \u00b7 3 countries",
         "Que s'est-il pass\u00e9 ?\n"
         "\n"
         "\n"
         "Qu'est-ce que tu attendais ?\n"
         "\n"
         "\n"
         "\u00c9tapes pour le reproduire (si tu les connais) :\n"
         "1. \n"
         "2. \n"
         "\n"
         "\u2014\u2014\n"
         "Ajout\u00e9 par Keldra pour nous aider \u00e0 comprendre (modifie ou efface ce que tu veux) :\n"
         "Keldra " +
             std::string(Quorvel::version) +
             " \u00b7 release\n"
             "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0) \u00b7 x86_64\n"
             "Interface : en \u00b7 r\u00e9gion GB\n"
             "Applis : 2 \u00e0 toi, 5 suivies \u00b7 40 mots-cl\u00e9s \u00b7 3 pays"},
        {"subject", [] { return BugReport::subject(sample()); },
         "Bug in Keldra " + std::string(Quorvel::version),
         "Bug dans Keldra " + std::string(Quorvel::version)},
        {"no region", [] { return Strings::BugReport::interface("fr", std::nullopt); }, "Interface: fr",
         "Interface : fr"},
        {"last measurement", [] { return Strings::BugReport::lastMeasurement("today 08:00"); },
         "Last measurement: today 08:00", "Derni\u00e8re mesure : today 08:00"},
        {"page", [] { return Strings::BugReport::page("Overview"); }, "Page on screen: Overview",
         "Page \u00e0 l'\u00e9cran : Overview"},
        {"counts stay plural", [] { return Strings::BugReport::apps(1, 1, 1, 1); },
         "Apps: 1 yours, 1 followed \u00b7 1 keywords \u00b7 1 countries",
         "Applis : 1 \u00e0 toi, 1 suivies \u00b7 1 mots-cl\u00e9s \u00b7 1 pays"},
    });
}

TEST(BugReport, LastMeasurementAndPageAddTheirLines) {
    BugContext context = sample();
    // Sixteen lines are indexes 0 to 15: the questions and steps take 0 to 9, the dashes 10, the
    // explanation 11, the version 12, the system 13, the interface 14 and the counts 15.
    EXPECT_EQ(linesOf(in(UILanguage::en, [&] { return BugReport::body(context); })).size(), 16u);

    context.lastMeasurement = "today 08:00";
    context.page = "Keywords";
    const std::vector<std::string> lines =
        linesOf(in(UILanguage::en, [&] { return BugReport::body(context); }));
    // Must be an ASSERT: indexes 16 and 17 would be out of range in a shorter body.
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[16], "Last measurement: today 08:00");
    EXPECT_EQ(lines[17], "Page on screen: Keywords");

    // The optional lines come at the end, so the version line stays at index 12 with them present.
    context.build = BuildKind::owner;
    context.version = std::string(Quorvel::version) + " (42)";
    EXPECT_EQ(linesOf(in(UILanguage::en, [&] { return BugReport::body(context); }))[12],
              "Keldra " + std::string(Quorvel::version) + " (42) \u00b7 owner");
}

TEST(BugReport, MailLinkEncodesEverythingButPlainQueryCharacters) {
    BugContext context = sample();
    // Mixes characters that would break a query with ones that may stay. A bare & would start a
    // new field and a bare # would end the query, so & + = ? # and the space are encoded, while -
    // / : pass through.
    context.page = "a&b+c=d?e#f g-h/i:j";
    const std::string link = in(UILanguage::en, [&] { return BugReport::mail(context); });

    // rfind with position 0 matches only at the start, so this is a prefix check. A newline in the
    // body becomes %0A.
    EXPECT_EQ(link.rfind("mailto:" + std::string(BugReport::address) + "?subject=Bug%20in%20Keldra%20" +
                             Quorvel::version + "&body=What%20happened%3F%0A%0A%0AWhat%20did",
                         0),
              0u)
        << link;
    EXPECT_NE(link.find("%0APage%20on%20screen:%20a%26b%2Bc%3Dd%3Fe%23f%20g-h/i:j"), std::string::npos)
        << link;
    EXPECT_NE(link.find("release%0A"), std::string::npos);
    EXPECT_NE(link.find("%E2%80%94%E2%80%94"), std::string::npos);  // the two em dashes
    EXPECT_NE(link.find("%C2%B7"), std::string::npos);              // the middle dot
    EXPECT_EQ(link.find(' '), std::string::npos);
    EXPECT_EQ(link.find('\n'), std::string::npos);

    // Accented letters are encoded as their UTF-8 bytes, so é becomes %C3%A9.
    const std::string french = in(UILanguage::fr, [&] { return BugReport::mail(context); });
    EXPECT_NE(french.find("subject=Bug%20dans%20Keldra"), std::string::npos);
    EXPECT_NE(french.find("pass%C3%A9%20%3F"), std::string::npos) << french;
}

// The kernel release is cut to three numbers: "6.1.0-18-amd64" gives 6.1.0. Missing numbers count
// as zero, so "5.15" gives 5.15.0 and an empty release 0.0.0. Without a distribution name, Linux
// stands in for it.
TEST(BugReport, SystemTextNamesTheDistributionOrLinuxAndTheKernel) {
    EXPECT_EQ(BugContext::systemText(std::nullopt, "6.1.0-18-amd64"), "Linux (Linux 6.1.0)");
    EXPECT_EQ(BugContext::systemText("Debian GNU/Linux 12 (bookworm)", "6.1.76-1"),
              "Debian GNU/Linux 12 (bookworm) (Linux 6.1.76)");
    EXPECT_EQ(BugContext::systemText("Fedora Linux 39", "5.15"), "Fedora Linux 39 (Linux 5.15.0)");
    EXPECT_EQ(BugContext::systemText(std::nullopt, ""), "Linux (Linux 0.0.0)");
}

TEST(BugReport, ThisComputersContext) {
    // LC_ALL and LC_MESSAGES take precedence over LANG, so both are unset here; otherwise the
    // region would depend on the machine running the tests.
    ScopedVariable all("LC_ALL", std::nullopt);
    ScopedVariable messages("LC_MESSAGES", std::nullopt);
    ScopedVariable lang("LANG", "en_GB.UTF-8");

    const BugContext bare = in(UILanguage::en, [] { return BugContext::thisMac(); });
    EXPECT_EQ(bare.version, Quorvel::version);
    EXPECT_EQ(bare.build, BuildKind::release);
    // The distribution and kernel differ between machines, so only the shape of the text is
    // checked.
    EXPECT_NE(bare.system.find(" (Linux "), std::string::npos);
    EXPECT_EQ(bare.interface, "en");
    EXPECT_EQ(bare.region, "GB");
    EXPECT_EQ(bare.mine + bare.others + bare.keywords + bare.countries, 0);
    EXPECT_EQ(bare.lastMeasurement, std::nullopt);
    EXPECT_EQ(bare.page, std::nullopt);
#if defined(__x86_64__)
    EXPECT_EQ(bare.machine, "x86_64");
#endif
    const std::string body = in(UILanguage::en, [&] { return BugReport::body(bare); });
    EXPECT_EQ(linesOf(body)[12], "Keldra " + std::string(Quorvel::version) + " \u00b7 release");

    // A bundle version is added in brackets after the program's own version; without one, as in
    // bare, the version stands alone.
    EXPECT_EQ(BugContext::thisMac({{"CFBundleVersion", "42"}}).version,
              std::string(Quorvel::version) + " (42)");
    // The interface follows the language the program shows, not the locale: LANG is still en_GB
    // here.
    EXPECT_EQ(in(UILanguage::fr, [] { return BugContext::thisMac(); }).interface, "fr");
}

// The region is the part after the underscore, without encoding or modifier: fr_CA.UTF-8@euro
// gives CA. When LC_ALL is set but names no region, as with C or de, the answer is none and LANG
// is not asked; GB comes back only when LC_ALL is unset.
TEST(BugReport, RegionComesFromTheLocaleWhenItNamesOne) {
    ScopedVariable messages("LC_MESSAGES", std::nullopt);
    ScopedVariable lang("LANG", "en_GB.UTF-8");
    struct Case {
        std::optional<std::string> all;
        std::optional<std::string> region;
    };
    const std::vector<Case> cases = {
        {"fr_CA.UTF-8@euro", "CA"}, {"C", std::nullopt},  {"POSIX", std::nullopt},
        {"de", std::nullopt},       {std::nullopt, "GB"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that each value lasts for one case.
        ScopedVariable all("LC_ALL", c.all);
        EXPECT_EQ(BugContext::thisMac().region, c.region) << c.all.value_or("(unset)");
    }
}

}  // namespace
