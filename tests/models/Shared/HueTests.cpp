// The colour roles and their names on the wire.
#include <gtest/gtest.h>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/Shared/Hue.h"

using namespace quorvel;

// Checks both directions and the JSON form, a plain quoted string. These names are stored or sent
// as text, so renaming one changes what readers must accept.
TEST(Hue, EachRoleReadsBackFromItsName) {
    const std::vector<std::pair<Hue, std::string>> cases = {
        {Hue::ink, "ink"},     {Hue::graphite, "graphite"}, {Hue::gain, "gain"},     {Hue::loss, "loss"},
        {Hue::amber, "amber"}, {Hue::amberInk, "amberInk"}, {Hue::signal, "signal"},
    };
    for (const auto& [hue, name] : cases) {
        EXPECT_EQ(Hues::rawValue(hue), name);
        EXPECT_EQ(Hues::fromRawValue(name), hue) << name;
        EXPECT_EQ(writeJSON(JSON(hue)), "\"" + name + "\"");
    }
}

// Reading back neither ignores case nor trims spaces, and an unknown or empty name gives no value
// instead of a default role.
TEST(Hue, OnlyTheExactNameIsARole) {
    for (const char* text : {"amberink", "AmberInk", "amber-ink", "", " ink"})
        EXPECT_EQ(Hues::fromRawValue(text), std::nullopt) << text;
}
