/*
 * Pins the fixed names of the two builds, the brand, and the stored texts of the build kind and
 * appearance choice. Expected values are written out as literals, because identifiers and folders
 * of this sort are found again by their exact text, and a changed one would leave existing data or
 * settings behind. Further tests check how the names relate to each other and that the current
 * build is the release one. One test sets environment variables, and scoped objects limit that to
 * its own body.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/Records/Runtime/AppIdentity.h"
#include "QuorvelCore/Records/Runtime/Brand.h"
#include "QuorvelCore/Records/Runtime/BuildKind.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Strings/Appearance.h"
#include "QuorvelCore/Vocabulary/AppearanceChoice.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"
#include "support/TextCases.h"

namespace AppIdentityTests {

using namespace quorvel;
using quorvel::testing::ScopedVariable;

// The identities are compared whole and by position. Five of the seven fields repeat two texts, so
// swapping two equal ones would not show here; LabelsAndDomainsFollowTheBundleNames ties those
// fields together by name.
TEST(AppIdentity, TheTwoBuildsNames) {
    EXPECT_EQ(AppIdentity::of(BuildKind::owner),
              (AppIdentity{"app.quorvel", "app.quorvel.agent", "app.quorvel.agent", "app.quorvel",
                           "app.quorvel", "Application Support/Quorvel", "Logs/Quorvel"}));
    EXPECT_EQ(AppIdentity::of(BuildKind::release),
              (AppIdentity{"app.keldra", "app.keldra.agent", "app.keldra.agent", "app.keldra", "app.keldra",
                           "Application Support/Keldra", "Logs/Keldra"}));
    EXPECT_EQ(AppIdentity::owner(), AppIdentity::of(BuildKind::owner));
    EXPECT_EQ(AppIdentity::release(), AppIdentity::of(BuildKind::release));
}

TEST(AppIdentity, TheShippedProgramsAreTheReleaseBuild) {
    EXPECT_EQ(currentBuildKind, BuildKind::release);
    EXPECT_EQ(AppIdentity::current(), AppIdentity::of(BuildKind::release));

    // Every field must differ between the builds. A single shared one, say keychainService or
    // supportFolder, would make both builds on one machine use the same entries or files.
    const AppIdentity& owner = AppIdentity::owner();
    const AppIdentity& current = AppIdentity::current();
    EXPECT_NE(owner.bundleID, current.bundleID);
    EXPECT_NE(owner.agentBundleID, current.agentBundleID);
    EXPECT_NE(owner.launchAgentLabel, current.launchAgentLabel);
    EXPECT_NE(owner.preferencesDomain, current.preferencesDomain);
    EXPECT_NE(owner.keychainService, current.keychainService);
    EXPECT_NE(owner.supportFolder, current.supportFolder);
    EXPECT_NE(owner.logsFolder, current.logsFolder);
}

TEST(AppIdentity, LabelsAndDomainsFollowTheBundleNames) {
    // Goes through allBuildKinds, so a build added to that list is held to the same rules without
    // a change here.
    for (BuildKind kind : allBuildKinds) {
        const AppIdentity identity = AppIdentity::of(kind);
        EXPECT_EQ(identity.launchAgentLabel, identity.agentBundleID) << storedValue(kind);
        EXPECT_EQ(identity.preferencesDomain, identity.bundleID) << storedValue(kind);
        EXPECT_EQ(identity.keychainService, identity.bundleID) << storedValue(kind);
    }
}

TEST(AppIdentity, ReleaseDataFolderIsInsideLocalShareOfTheHomeFolder) {
    TempFolder home;
    // The real environment is pinned as well as the map passed below, so the settings of the
    // machine that runs the test cannot decide the result.
    ScopedVariable homeVariable("HOME", home.path().string());
    ScopedVariable dataHome("XDG_DATA_HOME", std::nullopt);
    ScopedVariable dataDir("QUORVEL_DATA_DIR", std::nullopt);

    // The map holds HOME alone, so the root is built from it: home, then .local/share, then
    // app.keldra. The last part is that identifier and not the supportFolder text, "Application
    // Support/Keldra".
    EXPECT_EQ(DataPaths::from({{"HOME", home.path().string()}}, AppIdentity::release()).root,
              home.path() / ".local/share" / "app.keldra");
}

TEST(BuildKind, ReadsOnlyItsExactStoredTexts) {
    EXPECT_EQ(storedValue(BuildKind::owner), "owner");
    EXPECT_EQ(storedValue(BuildKind::release), "release");
    EXPECT_EQ(parseBuildKind("owner"), BuildKind::owner);
    EXPECT_EQ(parseBuildKind("release"), BuildKind::release);
    // Other case, a leading space, an empty text and an unknown word all give nullopt; none falls
    // back to a default build.
    for (const char* text : {"Owner", "RELEASE", "", "debug", " release"})
        EXPECT_EQ(parseBuildKind(text), std::nullopt) << '"' << text << '"';
}

TEST(Brand, Names) {
    EXPECT_EQ(Brand::name, "Keldra");
    EXPECT_EQ(Brand::appBundle, "Keldra.app");
    EXPECT_EQ(Brand::agentBundle, "Keldra Agent.app");
}

TEST(AppearanceChoice, ThreeChoicesInOrderWithExactStoredTexts) {
    std::vector<std::string> values;
    for (AppearanceChoice choice : allAppearanceChoices)
        values.emplace_back(storedValue(choice));
    // The order of the list is checked along with the texts, so moving a choice fails here even
    // when its text stays the same.
    EXPECT_EQ(values, (std::vector<std::string>{"system", "light", "dark"}));

    for (AppearanceChoice choice : allAppearanceChoices)
        EXPECT_EQ(parseAppearanceChoice(storedValue(choice)), choice);
    for (const char* text : {"Light", "DARK", "", "auto"})
        EXPECT_EQ(parseAppearanceChoice(text), std::nullopt) << '"' << text << '"';
}

TEST(AppearanceChoice, LabelsInBothLanguages) {
    // Each label is passed as a lambda, so its text is worked out when the helper calls it and not
    // while this table is built.
    textcases::expectBothLanguages({
        {"system", [] { return label(AppearanceChoice::system); }, "System", "Comme le PC"},
        {"light", [] { return label(AppearanceChoice::light); }, "Light", "Clair"},
        {"dark", [] { return label(AppearanceChoice::dark); }, "Dark", "Sombre"},
    });
}

}  // namespace AppIdentityTests
