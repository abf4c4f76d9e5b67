// Webhook addresses: what a typed address reads as, and the exact request each chat service gets.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "QuorvelCore/Alerts/WebhookAddress.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Version.h"
#include "QuorvelCore/Strings/Webhook.h"
#include "support/TextCases.h"

namespace WebhookAddressTests {

using namespace quorvel;

using Problem = WebhookAddress::Problem;

// One row of the parsing table. When a problem is set, the last three fields stay empty and are
// not compared; otherwise all three are.
struct ParseCase {
    std::string typed;
    // Either a problem, or the kind, host and chat the address reads as.
    std::optional<Problem> problem;
    std::string kind{};
    std::string host{};
    // Empty for services without a chat. It is still compared, so a chat wrongly read from another
    // service's address would show.
    std::string chat{};
};

ParseCase refused(std::string typed, Problem problem) {
    return {std::move(typed), problem};
}
ParseCase reads(std::string typed, std::string kind, std::string host, std::string chat = "") {
    return {std::move(typed), std::nullopt, std::move(kind), std::move(host), std::move(chat)};
}

// Throws because the ASSERT macros need a function that returns void. GoogleTest reports the
// exception as a failure of the calling test, with the refused address in its message.
WebhookAddress parsed(const std::string& typed) {
    auto result = WebhookAddress::parse(typed);
    if (!std::holds_alternative<WebhookAddress>(result))
        throw std::invalid_argument("refused: " + typed);
    return std::get<WebhookAddress>(result);
}

const Note note{"My App", "Rank up"};
// Spelled out by hand instead of taken from Quorvel::userAgent(), so a change to the format shows
// up in these tests.
const std::string userAgent = std::string("Keldra/") + Quorvel::version + " (release)";
// Tests compare the whole map, so an extra header fails just as a missing one does.
const std::map<std::string, std::string> jsonHeaders = {{"Content-Type", "application/json"},
                                                        {"User-Agent", userAgent}};

TEST(WebhookAddress, ParsingChecksTheTextAndRecognisesTheService) {
    // For Telegram the first chat_id decides: "%40news" is decoded to "@news" and the later 7 is
    // ignored, while an empty first value is refused even with 42 after it. The key is
    // case-sensitive. The row with a zero byte passes its length, 23, because a plain literal
    // would end at that byte and read as a valid address.
    const std::vector<ParseCase> cases = {
        reads(" \t https://hooks.slack.com/services/T0/B0/x \n", "slack", "hooks.slack.com"),
        reads("HTTPS://Hooks.Slack.COM/services/T0/B0/x", "slack", "hooks.slack.com"),
        refused("https://hooks.slack.com/services/T0 /B0", Problem::notAnAddress),
        refused("https://hooks.slack.com/services/T0\u00A0B0", Problem::notAnAddress),
        refused("https://hooks.slack.com/a\nb", Problem::notAnAddress),
        refused("https://88888888%88/a", Problem::notAnAddress),
        refused("https:/%32", Problem::notAnAddress),  // the host would read back as 0.0.0.2
        refused("", Problem::notAnAddress),
        refused("   ", Problem::notAnAddress),
        refused("https://", Problem::notAnAddress),
        refused("http://", Problem::notAnAddress),
        refused("hooks.slack.com/services/T0/B0/x", Problem::notAnAddress),
        refused("https://example.com/a%zz", Problem::notAnAddress),
        refused("https://example.com/a%4", Problem::notAnAddress),
        refused("https://ntfy.sh/café", Problem::notAnAddress),
        refused("https://example.com/a\"b", Problem::notAnAddress),
        refused(std::string("https://example.com/a\0b", 23), Problem::notAnAddress),
        refused("http://hooks.slack.com/services/T0/B0/x", Problem::notHTTPS),
        refused("HTTP://example.com/hook", Problem::notHTTPS),
        refused("ftp://example.com/hook", Problem::notHTTPS),
        reads("https://x.hooks.slack.com/services/x", "json", "x.hooks.slack.com"),
        reads("https://discord.com/api/webhooks/1/abc", "discord", "discord.com"),
        reads("https://Canary.Discord.com/api/webhooks/1/abc", "discord", "canary.discord.com"),
        reads("https://discordapp.com/api/webhooks/1/abc", "discord", "discordapp.com"),
        reads("https://ptb.discordapp.com/api/webhooks/1/abc", "discord", "ptb.discordapp.com"),
        reads("https://notdiscord.com/api/webhooks/1", "json", "notdiscord.com"),
        reads("https://api.telegram.org/bot1:AB/sendMessage?chat_id=42", "telegram", "api.telegram.org",
              "42"),
        reads("https://api.telegram.org/bot1:AB/sendMessage?x=1&chat_id=%40news&chat_id=7", "telegram",
              "api.telegram.org", "@news"),
        reads("https://API.Telegram.org/bot1:AB/sendMessage?chat_id=-100", "telegram", "api.telegram.org",
              "-100"),
        refused("https://api.telegram.org/bot1:AB/sendMessage", Problem::noChat),
        refused("https://api.telegram.org/bot1:AB/sendMessage?chat_id=", Problem::noChat),
        refused("https://api.telegram.org/bot1:AB/sendMessage?chat_id", Problem::noChat),
        refused("https://api.telegram.org/bot1:AB/sendMessage?CHAT_ID=42", Problem::noChat),
        refused("https://api.telegram.org/bot1:AB/sendMessage?chat_id=&chat_id=42", Problem::noChat),
        reads("https://bots.api.telegram.org/bot1/sendMessage?chat_id=1", "json", "bots.api.telegram.org"),
        reads("https://ntfy.sh/my-topic", "ntfy", "ntfy.sh"),
        reads("https://x.ntfy.sh/my-topic", "json", "x.ntfy.sh"),
        reads("https://ntfy.example.org/my-topic", "json", "ntfy.example.org"),
        reads("https://example.com:8443/hook?a=1", "json", "example.com"),
    };
    for (const ParseCase& c : cases) {
        const auto result = WebhookAddress::parse(c.typed);
        if (c.problem) {
            // ASSERT, not EXPECT, because std::get throws on the wrong alternative. The first row
            // of the wrong sort therefore ends the test before the rows after it.
            ASSERT_TRUE(std::holds_alternative<Problem>(result)) << c.typed;
            EXPECT_EQ(std::get<Problem>(result), *c.problem) << c.typed;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<WebhookAddress>(result)) << c.typed;
        const WebhookAddress& address = std::get<WebhookAddress>(result);
        EXPECT_EQ(address.service.kind(), c.kind) << c.typed;
        EXPECT_EQ(address.host(), c.host) << c.typed;
        EXPECT_EQ(address.service.chatID, c.chat) << c.typed;
    }
}

TEST(WebhookAddress, KeepsTheAddressRebuiltFromItsParts) {
    // Surrounding white space goes, but %2F stays encoded: decoding it to a slash would change
    // what the query says.
    EXPECT_EQ(parsed("  https://example.com/hook?a=1&b=%2F \n").url, "https://example.com/hook?a=1&b=%2F");
    const WebhookAddress telegram = parsed("https://api.telegram.org/bot1:AB/sendMessage?chat_id=42");
    // The chat is read out into the service, yet it also stays in the address.
    EXPECT_EQ(telegram.url, "https://api.telegram.org/bot1:AB/sendMessage?chat_id=42");
    EXPECT_EQ(telegram.service, WebhookAddress::Service::telegram("42"));
    // The services are compared and not the addresses, which shows that the case of the scheme and
    // host has no bearing on the service recognised.
    EXPECT_EQ(parsed("HTTPS://Hooks.Slack.COM/services/x").service,
              parsed("https://hooks.slack.com/services/x").service);
}

TEST(WebhookAddress, EachServiceGetsThePostItExpects) {
    // One note for one address, with the full set of headers and the exact body expected for it.
    struct RequestCase {
        std::string address;
        Note note;
        std::map<std::string, std::string> headers;
        std::string body;
    };
    // An empty title is treated differently by each service. Telegram leaves out the title line,
    // Slack and Discord keep their bare marks ("**" and "****") before the line break, ntfy sends
    // an empty Title header, and plain JSON sends an empty title but leaves it out of text. Bodies
    // are compared as text, so the keys must come in alphabetical order. The Discord row uses the
    // json raw-string delimiter because its body contains a parenthesis followed by a quote, which
    // would end a plain one.
    const std::vector<RequestCase> cases = {
        {"https://api.telegram.org/bot1:AB/sendMessage?chat_id=42", note, jsonHeaders,
         R"({"chat_id":"42","disable_web_page_preview":true,"text":"My App\nRank up"})"},
        {"https://api.telegram.org/bot1:AB/sendMessage?chat_id=42",
         {"", "Rank up"},
         jsonHeaders,
         R"({"chat_id":"42","disable_web_page_preview":true,"text":"Rank up"})"},
        {"https://hooks.slack.com/services/T0/B0/x",
         {"a<b & c>d", "1/2 & <3>"},
         jsonHeaders,
         R"({"text":"*a&lt;b &amp; c&gt;d*\n1/2 &amp; &lt;3&gt;"})"},
        {"https://hooks.slack.com/services/T0/B0/x",
         {"", "Rank up"},
         jsonHeaders,
         R"({"text":"**\nRank up"})"},
        {"https://discord.com/api/webhooks/1/abc",
         {"My_App", "-a\n  - b\nc-d (x)"},
         jsonHeaders,
         R"json({"allowed_mentions":{"parse":[]},"content":"**My\\_App**\n\\-a\n  \\- b\nc-d \\(x\\)"})json"},
        {"https://discord.com/api/webhooks/1/abc",
         {"", "Rank up"},
         jsonHeaders,
         R"({"allowed_mentions":{"parse":[]},"content":"****\nRank up"})"},
        {"https://ntfy.sh/my-topic",
         note,
         {{"Content-Type", "text/plain;charset=utf-8"}, {"Title", "My App"}, {"User-Agent", userAgent}},
         "Rank up"},
        {"https://ntfy.sh/my-topic",
         {"", "Rank up"},
         {{"Content-Type", "text/plain;charset=utf-8"}, {"Title", ""}, {"User-Agent", userAgent}},
         "Rank up"},
        {"https://ntfy.sh/my-topic",
         {"Café", "Rank up"},
         {{"Content-Type", "text/plain;charset=utf-8"},
          {"Title", "=?UTF-8?B?Q2Fmw6k=?="},
          {"User-Agent", userAgent}},
         "Rank up"},
        {"https://example.com/hook",
         {"Café · App Store", "Up to 3rd in “focus”"},
         jsonHeaders,
         R"({"body":"Up to 3rd in “focus”","text":"Café · App Store\nUp to 3rd in “focus”","title":"Café · App Store"})"},
        {"https://example.com/hook", {"", "a/b"}, jsonHeaders, R"({"body":"a/b","text":"a/b","title":""})"},
    };
    for (const RequestCase& c : cases) {
        const WebhookAddress address = parsed(c.address);
        const HTTPRequest request = address.request(c.note);
        // The request goes to the address as kept, so a Telegram chat travels both in the query
        // and in the body.
        EXPECT_EQ(request.url, address.url) << c.body;
        EXPECT_EQ(request.method, "POST") << c.body;
        EXPECT_EQ(request.headers, c.headers) << c.body;
        // The request's body is optional, and the comparison with a string holds only when there
        // is one.
        EXPECT_EQ(request.body, c.body);
    }
}

TEST(WebhookAddress, TelegramAndDiscordAreCutToTheirLimitsInCharacters) {
    // "é" as e and a combining accent: one character of two scalars, so bytes or scalars would cut elsewhere.
    std::string accented;
    // 5000 characters are well over Telegram's 4096, so a cut has to happen.
    for (int i = 0; i < 5000; ++i)
        accented += "e\u0301";
    const HTTPRequest telegram =
        parsed("https://api.telegram.org/bot1/sendMessage?chat_id=1").request({"", accented});
    const std::string kept = parseJSON(*telegram.body).at("text").get<std::string>();
    // Each character takes three bytes, one for the e and two for the accent, so 4096 characters
    // are 12288 of the 15000 bytes. Counting bytes would keep too little, and counting scalars
    // would keep 2048 characters.
    EXPECT_EQ(kept, accented.substr(0, 4096 * 3));

    // The letter x needs no escaping, so the length sent is known exactly: 5 for the empty title's
    // marks and line break, plus 2495, makes 2500.
    const HTTPRequest discord =
        parsed("https://discord.com/api/webhooks/1/abc").request({"", std::string(2495, 'x')});
    const std::string content = parseJSON(*discord.body).at("content").get<std::string>();
    // The limit of 2000 covers the whole content, not just the message: 5 characters of title line
    // leave 1995 for the text.
    EXPECT_EQ(content, "****\n" + std::string(1995, 'x'));

    const HTTPRequest shortOne =
        parsed("https://discord.com/api/webhooks/1/abc").request({"", std::string(1995, 'x')});
    // 5 plus 1995 is exactly 2000, so a message that just fits comes through whole.
    EXPECT_EQ(parseJSON(*shortOne.body).at("content").get<std::string>(), "****\n" + std::string(1995, 'x'));
}

TEST(WebhookAddress, DiscordEscapingMarksEveryFormattingCharacterAndListHyphens) {
    // The first row holds each of the marks once, escaped wherever it stands. A hyphen depends on
    // its place: it is escaped as the first thing on a line, after any spaces or tabs, because
    // Discord would make a list item of it. A line can begin after \n, \r or U+2028. In "c-d", "x
    // -y" and "été--" text comes before the hyphen, so it stays as it is.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"(\*_~`|><[]()#)", R"(\\\*\_\~\`\|\>\<\[\]\(\)\#)"},
        {"-a\n  - b\nc-d (x)", "\\-a\n  \\- b\nc-d \\(x\\)"},
        {"\t-x", "\t\\-x"},
        {"x\r-y", "x\r\\-y"},
        {"x\u2028-y", "x\u2028\\-y"},
        {"x -y", "x -y"},
        {"été--", "été--"},
        {"", ""},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(WebhookAddress::discordEscaped(text), escaped) << text;
    // Thirteen is the number of marks in the first row above, so adding a mark to the set without
    // extending that row fails here.
    EXPECT_EQ(WebhookAddress::discordMarks().size(), 13u);
    // The hyphen is kept out of the set because escaping it everywhere would also change words
    // such as "c-d".
    EXPECT_FALSE(WebhookAddress::discordMarks().contains(U'-'));
}

TEST(WebhookAddress, HeaderValuesOutsideASCIIOrWithLineBreaksBecomeOneEncodedWord) {
    // Plain ASCII passes unchanged, tabs included. One character outside ASCII, or one line break,
    // turns the whole value into base64 of its UTF-8 bytes, not just the part that needs it. A raw
    // line break has to go because it would end the header and let the rest of the title read as
    // another one.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"My App · Google Play", "=?UTF-8?B?TXkgQXBwIMK3IEdvb2dsZSBQbGF5?="},
        {"Plain title", "Plain title"},
        {"tab\tkept", "tab\tkept"},
        {"Café", "=?UTF-8?B?Q2Fmw6k=?="},
        {"a\r\nb", "=?UTF-8?B?YQ0KYg==?="},
        {"a\nb", "=?UTF-8?B?YQpi?="},
    };
    for (const auto& [text, header] : cases)
        EXPECT_EQ(WebhookAddress::headerValue(text), header) << text;
    // A long value shows that the result is not split: several encoded words would be set apart by
    // white space, and the search for a space below finds none.
    const std::string encoded = WebhookAddress::headerValue(std::string(200, 'a') + "é");
    EXPECT_TRUE(encoded.starts_with("=?UTF-8?B?"));
    EXPECT_TRUE(encoded.ends_with("?="));
    EXPECT_EQ(encoded.find(' '), std::string::npos);
}

TEST(WebhookAddress, ProblemTextsInBothLanguages) {
    // Each text is given as a function because the same call has to yield the English and then the
    // French, so it must be looked up when called and not when the table is built.
    textcases::expectBothLanguages({
        {"notAnAddress", [] { return Strings::Webhook::problem(Problem::notAnAddress); },
         "This doesn’t read as a web address: paste it whole, from https:// on.",
         "Ceci ne se lit pas comme une adresse web : colle-la en entier, à partir de https://."},
        {"notHTTPS", [] { return Strings::Webhook::problem(Problem::notHTTPS); },
         "The address must start with https://: an alert says what you measure.",
         "L'adresse doit commencer par https:// : une alerte dit ce que tu mesures."},
        {"noChat", [] { return Strings::Webhook::problem(Problem::noChat); },
         "This Telegram address names no chat: add ?chat_id= and your chat at its end.",
         "Cette adresse Telegram ne nomme aucune conversation : ajoute ?chat_id= et ta conversation à sa "
         "fin."},
    });
}

TEST(WebhookAddress, AProblemErrorNeverCarriesTheAddress) {
    // The error is built from the problem alone, so there is no address for what() to repeat. That
    // matters because a webhook address is itself a secret, and error texts tend to end up in
    // logs.
    const WebhookAddressError error(Problem::notHTTPS);
    EXPECT_EQ(error.problem(), Problem::notHTTPS);
    EXPECT_STREQ(error.what(), "webhook address: notHTTPS");
}

}  // namespace WebhookAddressTests
