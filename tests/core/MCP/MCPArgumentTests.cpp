// The argument check against each tool's schema and the readers every tool shares.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "core/MCP/MCPRig.h"

namespace quorvel::testing {
namespace {

// The text of the check's failure, or empty when it passes.
std::string checked(const std::string& tool, const std::string& arguments) {
    // The check returns nothing on success and reports a refusal by throwing, so reaching the end
    // of the function is what makes the empty string mean "accepted". Anything thrown other than a
    // ToolError, such as a parse failure of the arguments, is not caught here and fails the
    // calling test instead of passing for a refusal.
    try {
        MCPServer::check(tool, parseJSON(arguments));
    } catch (const MCPServer::ToolError& error) {
        return error.description();
    }
    return "";
}

TEST(MCPArguments, CheckRefusesWhatTheSchemaDoesNotTake) {
    struct Case {
        const char* tool;
        const char* arguments;
        const char* failure;
    };
    // An empty failure means the shape is right, not that the tool will succeed: zero days, a
    // blank phrase and an unknown tool name pass here. Each expected text also fixes which problem
    // is named first, so a is reported though b is written before it, and phrase before country.
    // Whole numbers must lie strictly between -9e15 and 9e15: 8999999999999999 passes, both bounds
    // are refused.
    const std::vector<Case> cases = {
        {"apps", R"({"foo":1})", "unknown argument « foo »: this tool takes none"},
        {"today", R"({"foo":1})", "unknown argument « foo »; this tool takes: app_id, store"},
        {"apps", R"({"b":1,"a":2})", "unknown argument « a »: this tool takes none"},
        {"today", R"({"store":"ipad"})", "store must be one of: ios, android"},
        {"follow_competitor", R"({"app":"123456789","store":"ipad"})", ""},
        {"today", R"({"store":3})", "store must be a string"},
        {"keyword_history", R"({"phrase":"a","country":"us","days":7.5})", "days must be a whole number"},
        {"keyword_history", R"({"phrase":"a","country":"us","days":7.0})", ""},
        {"keyword_history", R"({"phrase":"a","country":"us","days":true})", "days must be a whole number"},
        {"keyword_history", R"({"phrase":"a","country":"us","days":0})", ""},
        {"today", R"({"app_id":1})", ""},
        {"today", R"({"app_id":9e15})", "app_id must be a whole number"},
        {"today", R"({"app_id":8999999999999999})", ""},
        {"today", R"({"app_id":-9000000000000000})", "app_id must be a whole number"},
        {"today", R"({"app_id":"1"})", "app_id must be a whole number"},
        {"keyword_history", R"({})", "phrase is required"},
        {"keyword_history", R"({"phrase":"a"})", "country is required"},
        {"keyword_history", R"({"phrase":null,"country":"us"})", "phrase must be a string"},
        {"keyword_history", R"({"phrase":"  ","country":"us"})", ""},
        {"no_such_tool", R"({"anything":1})", ""},
    };
    for (const Case& each : cases)
        EXPECT_EQ(checked(each.tool, each.arguments), each.failure) << each.tool << " " << each.arguments;
}

// The value decides, not the spelling: 7.0 reads as 7 and 7.5 as nothing, while true is not taken
// for 1 nor the string "2" for 2. The last number is 2^64 - 1, which no int64_t holds, and 1e300
// is far beyond it too, so the range has to be tested before any conversion.
TEST(MCPArguments, WholeNumbersGoByTheJSONType) {
    const std::vector<std::pair<const char*, std::optional<int64_t>>> cases = {
        {"1", 1},
        {"0", 0},
        {"-3", -3},
        {"7.0", 7},
        {"7.5", std::nullopt},
        {"true", std::nullopt},
        {"false", std::nullopt},
        {"null", std::nullopt},
        {"\"2\"", std::nullopt},
        {"9e15", std::nullopt},
        {"1e300", std::nullopt},
        {"18446744073709551615", std::nullopt},
    };
    for (const auto& [text, number] : cases) {
        // The reader takes a pointer, so the parsed value needs a name that outlives the call.
        const JSON value = parseJSON(text);
        EXPECT_EQ(MCPServer::integer(&value), number) << text;
    }
    // A null pointer stands for an absent argument and reads like one of the wrong type.
    EXPECT_EQ(MCPServer::integer(nullptr), std::nullopt);
}

TEST(MCPArguments, TextsAreTrimmedAndCountedAsTheUserSeesThem) {
    // The last text is 100 letters followed by one combining accent: 102 bytes and 101 code
    // points, yet 100 characters on screen. Counting bytes or code points would refuse it at the
    // limit of 100.
    const JSON arguments = {{"phrase", "  light meter \n"},
                            {"blank", " \t "},
                            {"number", 3},
                            {"long", std::string(100, 'a')},
                            {"longer", std::string(101, 'a')},
                            {"accents", std::string(100, 'e') + "\xCC\x81"}};
    EXPECT_EQ(MCPServer::words(arguments, "phrase", 100), "light meter");
    // Blank, of another type and absent all read as no text, so a caller cannot tell them apart
    // from the result. Only a text beyond the limit throws.
    EXPECT_EQ(MCPServer::words(arguments, "blank", 100), std::nullopt);
    EXPECT_EQ(MCPServer::words(arguments, "number", 100), std::nullopt);
    EXPECT_EQ(MCPServer::words(arguments, "absent", 100), std::nullopt);
    EXPECT_EQ(MCPServer::words(arguments, "long", 100), std::string(100, 'a'));
    // The combining accent makes no character of its own.
    EXPECT_TRUE(MCPServer::words(arguments, "accents", 100));
    try {
        MCPServer::words(arguments, "longer", 100);
        // FAIL records the failure and returns from the test rather than throwing, so the catch
        // below does not swallow it.
        FAIL() << "a text of 101 characters passed";
    } catch (const MCPServer::ToolError& error) {
        EXPECT_EQ(error.description(), "longer is longer than 100 characters");
    }
}

TEST(MCPArguments, CountriesAreTwoLettersTheStoreSellsIn) {
    // Folds the three outcomes into one string: the code, "(none)" when no country was given, or
    // the text of the refusal.
    const auto country = [](const JSON& value, Store store) -> std::string {
        try {
            return MCPServer::country(&value, store).value_or("(none)");
        } catch (const MCPServer::ToolError& error) {
            return error.description();
        }
    };
    EXPECT_EQ(country(" US ", Store::appStore), "us");
    EXPECT_EQ(country("fr", Store::googlePlay), "fr");
    EXPECT_EQ(country("  ", Store::appStore), "(none)");
    EXPECT_EQ(country(5, Store::appStore), "(none)");
    // The refusal quotes the argument trimmed but in the case it was typed: " usa " becomes « usa
    // », and KP below stays in capitals although an accepted code is returned in lower case.
    EXPECT_EQ(country(" usa ", Store::appStore),
              "« usa » is not a country the App Store sells in: give its two letters, e.g. us");
    // Two characters are not enough, both must be letters. The Mac store is named as the App Store
    // in the message.
    EXPECT_EQ(country("u1", Store::mac),
              "« u1 » is not a country the App Store sells in: give its two letters, e.g. us");
    EXPECT_EQ(country("KP", Store::appStore),
              "« KP » is not a country the App Store sells in: give its two letters, e.g. us");
    EXPECT_EQ(country("cn", Store::googlePlay),
              "« cn » is not a country the Google Play sells in: give its two letters, e.g. us");
}

TEST(MCPArguments, LanguagesAreCodesLikePtOrPtBR) {
    // Two or three lower-case letters pass, alone or with a hyphenated suffix of two or four
    // letters as in pt-BR and zh-Hant. The refused list holds suffixes of one and five letters, an
    // underscore, capitals, and bases of one and four letters.
    for (const char* good : {"pt", "pt-BR", "zh-Hant", "fil", " en "}) {
        const JSON value = good;
        EXPECT_TRUE(MCPServer::language(&value)) << good;
    }
    const JSON padded = " pt-BR ";
    EXPECT_EQ(MCPServer::language(&padded), "pt-BR");
    for (const char* bad : {"PT", "p", "pt_BR", "pt-B", "pt-BRAZI", "port"}) {
        const JSON value = bad;
        try {
            MCPServer::language(&value);
            // ADD_FAILURE lets the loop go on to the remaining codes, where FAIL would leave the
            // test at the first one.
            ADD_FAILURE() << bad << " passed";
        } catch (const MCPServer::ToolError& error) {
            EXPECT_EQ(error.description(), "language must be a code like pt or pt-BR");
        }
    }
}

TEST(MCPArguments, PickTakesTheFirstOwnAppOfTheStore) {
    MCPRig mcp;
    // The order of creation matters: the Play app comes first and the app that is not ours comes
    // before Mine. A pick that ignored the store or the ownership would therefore return one of
    // these two instead.
    const TrackedApp android = mcp.rig.app(Store::googlePlay, "com.example.mine", "Mine on Play", true);
    const TrackedApp theirs = mcp.rig.app(Store::appStore, "111111", "Theirs");
    const TrackedApp mine = mcp.rig.app(Store::appStore, "222222", "Mine", true);
    const MCPServer& server = *mcp.server;
    EXPECT_EQ(server.pick(JSON::object()).name, "Mine");
    EXPECT_EQ(server.pick(JSON{{"store", "android"}}).name, "Mine on Play");
    // An explicit app_id reaches an app that is not our own; ownership counts only when the tool
    // has to choose.
    EXPECT_EQ(server.pick(JSON{{"app_id", *theirs.id}}).name, "Theirs");
    const auto failure = [&](const JSON& arguments) -> std::string {
        try {
            server.pick(arguments);
        } catch (const MCPServer::ToolError& error) {
            return error.description();
        }
        return "";
    };
    EXPECT_EQ(failure(JSON{{"app_id", 99}}), "no app 99");
    // When both arguments are given they must agree; the store does not silently yield to the id.
    EXPECT_EQ(failure(JSON{{"app_id", *android.id}, {"store", "ios"}}),
              "app " + std::to_string(*android.id) + " is on android, not ios");
    MCPRig empty;
    EXPECT_EQ(
        [&] {
            try {
                empty.server->pick(JSON{{"store", "android"}});
            } catch (const MCPServer::ToolError& error) {
                return error.description();
            }
            // Written as std::string() because both returns of this lambda must deduce the same
            // type.
            return std::string();
        }(),
        "no app on android");
    (void)mine;
}

TEST(MCPArguments, ANewKeywordTakesTheMarketAlreadyUsedInItsCountry) {
    MCPRig mcp;
    // This phrase is the only trace of a Swiss market in the database. It makes ch resolve to
    // French when no language is given, while de, with no keyword yet, falls back to German. A
    // language given by the caller wins over both.
    mcp.rig.phraseOf("budget", Market::appStore("ch", "fr"), "budget");
    EXPECT_EQ(mcp.server->market(Store::appStore, "ch", std::nullopt), Market::appStore("ch", "fr"));
    EXPECT_EQ(mcp.server->market(Store::appStore, "de", std::nullopt), Market::appStore("de", "de"));
    EXPECT_EQ(mcp.server->market(Store::appStore, "ch", "de"), Market::appStore("ch", "de"));
    EXPECT_EQ(mcp.server->market(Store::googlePlay, "fr", std::nullopt), Market::googlePlay("fr", "fr"));
    try {
        // The market refuses an unknown country by itself, with its own message, even when the
        // country reader was not called before it.
        mcp.server->market(Store::appStore, "kp", std::nullopt);
        FAIL() << "a country without a storefront passed";
    } catch (const MCPServer::ToolError& error) {
        EXPECT_EQ(error.description(), "No App Store storefront is known for « kp ».");
    }
}

}  // namespace
}  // namespace quorvel::testing
