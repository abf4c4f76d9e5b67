// The interface languages, the stored choice, the decision order, and the task-local override.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Records/Runtime/AppIdentity.h"
#include "QuorvelCore/Strings/Settings.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Vocabulary/UILanguage.h"

namespace quorvel {
namespace {

// Sets an environment variable for one scope and puts the old value back afterwards.
class ScopedVariable {
  public:
    // The name is kept as a bare pointer, so it must outlive this object; string literals do.
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        // The old value is copied before setenv runs, because the pointer from getenv may no
        // longer be valid once the variable changes.
        if (const char* old = std::getenv(name))
            saved_ = old;
        // The environment belongs to the whole process, so this must not run while another thread
        // reads or changes it.
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (saved_) {
            setenv(name_, saved_->c_str(), 1);
        } else {
            // A variable that was not set before is removed rather than set to an empty text,
            // since the two can be told apart by getenv.
            unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, perhaps over a value set in between.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(UILanguage, CasesAndTexts) {
    // The order is part of the check, and a further language has to be added here as well.
    EXPECT_EQ(UILanguage::allCases, (std::array<UILanguage::Value, 2>{UILanguage::en, UILanguage::fr}));
    EXPECT_EQ(UILanguage(UILanguage::en).rawValue(), "en");
    EXPECT_EQ(UILanguage(UILanguage::fr).rawValue(), "fr");
    EXPECT_EQ(UILanguage(UILanguage::en).locale(), "en_GB");
    EXPECT_EQ(UILanguage(UILanguage::fr).locale(), "fr_FR");
    EXPECT_EQ(UILanguage::fromRaw("en"), UILanguage::en);
    EXPECT_EQ(UILanguage::fromRaw("fr"), UILanguage::fr);
    // Raw texts match exactly: no case folding, no region and no trimming. Tolerant matching of
    // system tags is the work of first(), tested below.
    for (const char* other : {"EN", "fr-FR", "de", "", " fr"})
        EXPECT_EQ(UILanguage::fromRaw(other), std::nullopt);
}

TEST(UILanguage, FirstOfTheSystemLanguages) {
    struct Case {
        std::vector<std::string> tags;
        UILanguage expected;
    } cases[] = {
        {{"de-DE", "fr-CA", "en-US"}, UILanguage::fr},
        {{"FR_be"}, UILanguage::fr},
        {{"en_GB", "fr"}, UILanguage::en},
        {{"de-DE", "es-ES"}, UILanguage::en},
        {{}, UILanguage::en},
        {{"", "_-", "-fr"}, UILanguage::fr},  // empty parts are dropped
        {{"fra", "frr-DE", "fr"}, UILanguage::fr},
        {{"french", "fra"}, UILanguage::en},  // the primary part must be exactly fr or en
    };
    // The tags are tried in order and the first whose primary part is fr or en decides; with none,
    // the answer is English. Case is ignored and both "-" and "_" separate parts. In {"de-DE",
    // "fr-CA", "en-US"}, de is passed over and fr wins before en is reached.
    for (const Case& c : cases) {
        EXPECT_EQ(UILanguage::first(c.tags), c.expected) << ::testing::PrintToString(c.tags);
    }
}

TEST(LanguageChoice, StoredTextsAndLabels) {
    EXPECT_EQ(LanguageChoice::allCases,
              (std::array<LanguageChoice::Value, 3>{LanguageChoice::system, LanguageChoice::english,
                                                    LanguageChoice::french}));
    struct Case {
        LanguageChoice choice;
        const char* raw;
        const char* labelEn;
        const char* labelFr;
    } cases[] = {
        {LanguageChoice::system, "system", "System", "Comme le PC"},
        {LanguageChoice::english, "en", "English", "English"},
        {LanguageChoice::french, "fr", "Français", "Français"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.choice.rawValue(), c.raw);
        EXPECT_EQ(LanguageChoice::fromRaw(c.raw), c.choice);
        EXPECT_EQ(LanguageChoice::fromStored(std::string(c.raw)), c.choice);
        // The label follows the language in force during the call, so it is asked for inside the
        // override. Only the system choice is translated; the two languages keep their own names
        // in both.
        EXPECT_EQ(Strings::scoped.withValue(UILanguage::en, [&] { return label(c.choice); }), c.labelEn);
        EXPECT_EQ(Strings::scoped.withValue(UILanguage::fr, [&] { return label(c.choice); }), c.labelFr);
    }
    for (const char* other : {"EN", "System", "english", ""}) {
        EXPECT_EQ(LanguageChoice::fromRaw(other), std::nullopt) << other;
        // The strict and the lenient reader differ here: fromRaw reports an unknown text, while
        // fromStored turns it into the system choice, as it does when nothing is stored.
        EXPECT_EQ(LanguageChoice::fromStored(std::string(other)), LanguageChoice::system) << other;
    }
    EXPECT_EQ(LanguageChoice::fromStored(std::nullopt), LanguageChoice::system);
    EXPECT_EQ(LanguageChoice::storageKey, "language");
    EXPECT_EQ(LanguageChoice::domain(), "app.keldra");
}

// The order is override, stored choice, system languages, then English. A step whose text is
// unknown is skipped, not treated as an error: with override "de" and stored "fr" the result is
// French.
TEST(LanguageChoice, ResolveOrder) {
    using Env = LanguageChoice::Environment;
    struct Case {
        const char* what;
        Env environment;
        std::optional<std::string> stored;
        std::vector<std::string> preferred;
        UILanguage expected;
    } cases[] = {
        {"override beats the stored choice", {{"QUORVEL_LANGUAGE", "fr"}}, "en", {"en-GB"}, UILanguage::fr},
        {"override en", {{"QUORVEL_LANGUAGE", "en"}}, "fr", {"fr-FR"}, UILanguage::en},
        {"unknown override is ignored", {{"QUORVEL_LANGUAGE", "de"}}, "fr", {"en-GB"}, UILanguage::fr},
        {"override is exact", {{"QUORVEL_LANGUAGE", "FR"}}, std::nullopt, {}, UILanguage::en},
        {"empty override", {{"QUORVEL_LANGUAGE", ""}}, "fr", {}, UILanguage::fr},
        {"stored en beats the system", {}, "en", {"fr-FR"}, UILanguage::en},
        {"stored fr", {}, "fr", {"en-US"}, UILanguage::fr},
        {"system choice", {}, "system", {"de-DE", "fr-CA", "en-US"}, UILanguage::fr},
        {"stored text is exact", {}, "EN", {"fr-FR"}, UILanguage::fr},
        {"nothing stored", {}, std::nullopt, {"FR_be"}, UILanguage::fr},
        {"no French or English", {}, std::nullopt, {"de-DE", "es-ES"}, UILanguage::en},
        {"nothing at all", {}, std::nullopt, {}, UILanguage::en},
        {"other variables do not count", {{"LANG", "fr_FR.UTF-8"}}, std::nullopt, {}, UILanguage::en},
    };
    // A stored "EN" counts as the system choice, so the preferred fr-FR decides and the result is
    // French, not English.
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageChoice::resolve(c.environment, c.stored, c.preferred), c.expected) << c.what;
    }
}

// The entries of LANGUAGE come first, split at colons, followed by one locale: the first non-empty
// of LC_ALL, LC_MESSAGES and LANG. Each text is cut at "." or "@", and C, POSIX and empty entries
// yield nothing. So "de:fr_FR.UTF-8::en" with LANG en_US.UTF-8 gives de, fr_FR, en, en_US.
TEST(LanguageChoice, SystemLanguagesFromTheEnvironment) {
    using Env = LanguageChoice::Environment;
    using Tags = std::vector<std::string>;
    struct Case {
        Env environment;
        Tags expected;
    } cases[] = {
        {{}, {}},
        {{{"LANG", "fr_FR.UTF-8"}}, {"fr_FR"}},
        {{{"LANGUAGE", "de:fr_FR.UTF-8::en"}, {"LANG", "en_US.UTF-8"}}, {"de", "fr_FR", "en", "en_US"}},
        {{{"LC_ALL", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "en_GB"}}, {"de_DE"}},
        {{{"LC_MESSAGES", "fr_CA.UTF-8@euro"}, {"LANG", "en_GB"}}, {"fr_CA"}},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "fr_BE"}}, {"fr_BE"}},  // empty means unset
        {{{"LC_ALL", "C"}, {"LANG", "fr_FR.UTF-8"}}, {}},         // C overrides and names no language
        {{{"LANGUAGE", "POSIX:C.UTF-8"}, {"LANG", "C.UTF-8"}}, {}},
        {{{"LANGUAGE", ""}, {"LANG", "de_AT@euro"}}, {"de_AT"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageChoice::systemLanguages(c.environment), c.expected)
            << ::testing::PrintToString(c.environment);
    }
}

TEST(AppIdentity, ShippedBuild) {
    const AppIdentity& identity = AppIdentity::current();
    EXPECT_EQ(identity.bundleID, "app.keldra");
    EXPECT_EQ(identity.preferencesDomain, "app.keldra");
    EXPECT_EQ(identity.keychainService, "app.keldra");
    EXPECT_EQ(identity.launchAgentLabel, "app.keldra.agent");
    // The addresses are compared, so repeated calls must return one and the same object, not equal
    // copies.
    EXPECT_EQ(&identity, &AppIdentity::current());
}

// The test program fixes QUORVEL_LANGUAGE=en; a later change of the override or of the stored
// choice does not reach a process that has already decided.
TEST(StringsLanguage, ProcessLanguageIsDecidedOnce) {
    EXPECT_EQ(Strings::processLanguage(), UILanguage::en);
    // The process id keeps test programs that run at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("texts-lang-" + std::to_string(getpid()));
    {
        // Set before the write below, so that the stored choice goes under the temporary folder
        // and not into the user's own settings.
        ScopedVariable config("XDG_CONFIG_HOME", folder.string());
        ScopedVariable forced("QUORVEL_LANGUAGE", "fr");
        Linux::set(LanguageChoice::storageKey, "fr", LanguageChoice::domain());
        // Without this proof that the choice was really stored, the checks below could pass merely
        // because nothing had changed.
        ASSERT_EQ(Linux::string(LanguageChoice::storageKey, LanguageChoice::domain()), "fr");
        EXPECT_EQ(Strings::processLanguage(), UILanguage::en);
        EXPECT_EQ(Strings::language(), UILanguage::en);
    }
    // The folder goes only after the inner scope has put both variables back.
    std::filesystem::remove_all(folder);
}

TEST(StringsLanguage, ScopedOverrideAndItsEnd) {
    EXPECT_EQ(Strings::language(), UILanguage::en);
    EXPECT_EQ(Strings::locale(), "en_GB");
    Strings::scoped.withValue(UILanguage::fr, [] {
        EXPECT_EQ(Strings::language(), UILanguage::fr);
        EXPECT_EQ(Strings::locale(), "fr_FR");
        EXPECT_EQ(Strings::noDetail(), "sans détail");
        // Leaving the inner override must bring back French, the enclosing value, and not the
        // process language; the next line checks that.
        Strings::scoped.withValue(UILanguage::en, [] { EXPECT_EQ(Strings::noDetail(), "no detail"); });
        EXPECT_EQ(Strings::noDetail(), "sans détail");
    });
    EXPECT_EQ(Strings::language(), UILanguage::en);
    EXPECT_EQ(Strings::noDetail(), "no detail");
}

TEST(StringsLanguage, ChildTasksInheritTheOverride) {
    std::string child;
    Strings::scoped.withValue(UILanguage::fr, [&] {
        TaskGroup group;
        // The task writes to a local of the test by reference, so the string may be read only
        // after wait() has returned.
        group.spawn([&] { child = Strings::list({"a", "b"}); });
        group.wait();
    });
    EXPECT_EQ(child, "a et b");
}

// Two tasks that run at the same moment each keep their own language.
TEST(StringsLanguage, ConcurrentTasksKeepTheirOwnLanguage) {
    // Three tasks may add to this count at once, hence the atomic. Mismatches are counted and
    // judged once at the end.
    std::atomic<int> wrong{0};
    auto repeat = [&wrong](UILanguage language, const std::string& expected) {
        Strings::scoped.withValue(language, [&] {
            // The many rounds make it likely that the tasks overlap; a language shared between
            // them could slip through a single round.
            for (int i = 0; i < 300; ++i) {
                if (Strings::dayName({2024, 3, 5}) != expected)
                    ++wrong;
            }
        });
    };
    // The group is started outside an override, so the first two tasks set their own inside
    // repeat() and the third has none to inherit.
    TaskGroup group;
    group.spawn([&] { repeat(UILanguage::fr, "5 mars"); });
    group.spawn([&] { repeat(UILanguage::en, "5 March"); });
    group.spawn([&] {
        for (int i = 0; i < 300; ++i) {
            if (Strings::noDetail() != "no detail")
                ++wrong;  // no override: the process language
        }
    });
    // The tasks use locals of this test by reference, so they must have ended before the count is
    // read and the locals go away.
    group.wait();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace quorvel
