/*
 * Checks both halves of a suggestion lookup: PlaySuggest::request turns a prefix, language and
 * country into a form POST, and PlaySuggest::parse turns the answer's text into a list of
 * suggestions. An answer is read line by line. Within a line that opens with two brackets, an
 * envelope of the right procedure is looked for, and its payload, which is JSON held as text, is
 * parsed a second time. Answers that yield no readable payload end in one and the same error
 * value, which the failing cases compare with missingError().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/GooglePlay/PlaySuggest.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "support/Fixtures.h"
#include "support/Values.h"

namespace quorvel {
namespace {

using Terms = std::vector<std::string>;

std::string handMade(const std::string& name) {
    return fixtures::handMade("play-autocomplete", name);
}

// Undoes percent escapes only and leaves "+" alone, so a space sent as "+" would not come back as
// a space. An escape that ends the text is still decoded: in "%5D" the last digit is at index 2,
// below the size 3. A "%" with fewer than two characters after it is copied as it stands.
std::string percentDecoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// One answer line holding a single envelope of the procedure with the given payload text.
std::string envelopeLine(const std::string& payload, const std::string& procedure = "IJ4APc") {
    // The payload goes in as a string, so dump() escapes its quotes once more and the reader has
    // to parse twice to reach the list.
    return JSON::array({JSON::array({"wrb.fr", procedure, payload, nullptr, nullptr, nullptr, "generic"})})
        .dump();
}

ParseError::Missing missingError() {
    return {"wrb.fr IJ4APc"};
}

// The language is lowered ("pt-BR" to "pt-br") and the country raised ("br" to "BR"). The space
// must be sent as %20, and the quotes of the inner JSON text show up as %5C%22, an escaped
// backslash and quote.
TEST(PlaySuggestRequest, PostsTheEnvelopeEncodedByteByByte) {
    HTTPRequest request = PlaySuggest::request("a b", "pt-BR", "br");
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.url,
              "https://play.google.com/_/PlayStoreUi/data/batchexecute?rpcids=IJ4APc&hl=pt-br&gl=BR&rt=c");
    EXPECT_EQ(request.headers, (std::map<std::string, std::string>{
                                   {"User-Agent", std::string(StoreConstants::chromeUA)},
                                   {"Content-Type", "application/x-www-form-urlencoded;charset=UTF-8"},
                               }));
    // [[["IJ4APc","[[null,[\"a b\"],[10],[2],4]]",null,"generic"]]]
    EXPECT_EQ(request.body,
              "f.req=%5B%5B%5B%22IJ4APc%22%2C%22%5B%5Bnull%2C%5B%5C%22a%20b%5C%22%5D%2C%5B10%5D%2C%5B2%"
              "5D%2C4%5D%5D%22%2Cnull%2C%22generic%22%5D%5D%5D");
}

TEST(PlaySuggestRequest, APrefixCannotChangeTheFormOrTheQuery) {
    // Mixes characters that have a meaning in a form (& = # +), characters special in JSON (quote
    // and backslash), a slash and a letter outside ASCII.
    const std::string prefix = "a&b=c#d+e/\"\\ é";
    HTTPRequest request = PlaySuggest::request(prefix, "en&x=1", "us");
    EXPECT_EQ(
        request.url,
        "https://play.google.com/_/PlayStoreUi/data/batchexecute?rpcids=IJ4APc&hl=en%26x%3D1&gl=US&rt=c");

    ASSERT_TRUE(request.body);
    // The field name "f.req=" is six characters long; the encoded value is everything after it.
    const std::string encoded = request.body->substr(6);
    EXPECT_EQ(request.body->substr(0, 6), "f.req=");
    // Besides "%", just the characters that need no escaping may appear. A bare "&" would end the
    // field and a bare "+" would be taken for a space.
    EXPECT_EQ(
        encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%"),
        std::string::npos);
    // Undoing both layers gives the prefix back unchanged, "/" not escaped.
    const std::string envelopeText = percentDecoded(encoded);
    EXPECT_NE(envelopeText.find("/"), std::string::npos);
    EXPECT_EQ(envelopeText.find("\\/"), std::string::npos);
    const JSON envelope = parseJSON(envelopeText);
    // The arguments are the second element of the inner envelope and are text, hence a second
    // parse before they can be compared.
    const JSON arguments = parseJSON(envelope[0][0][1].get<std::string>());
    EXPECT_EQ(arguments, parseJSON(R"([[null,["a&b=c#d+e/\"\\ é"],[10],[2],4]])"));
    EXPECT_EQ(arguments[0][1][0].get<std::string>(), prefix);
}

TEST(PlaySuggestParse, ReadsTheRecordedAnswer) {
    EXPECT_EQ(PlaySuggest::parse(fixtures::storeFixture("play-autocomplete/pand-en-us-2026.txt")),
              (Terms{"pandora", "panda express app", "panda", "panda vpn", "panda games"}));
}

TEST(PlaySuggestParse, PassesOverLinesThatAreNotEnvelopes) {
    EXPECT_EQ(PlaySuggest::parse(handMade("two-suggestions.txt")),
              (Terms{"photo editor", "photo editor free"}));
}

TEST(PlaySuggestParse, SplitsLinesAtEveryLineBreak) {
    const std::string envelope = envelopeLine(R"([[[["one"],["two"]]]])");
    // The last three separators take two or three bytes in UTF-8, so splitting by single ASCII
    // bytes would miss them. If a separator went unrecognised, the whole body would be one line
    // starting with ")]}'" and no envelope would be found. Doubling the first one also puts in an
    // empty line.
    for (const std::string separator : {"\n", "\r\n", "\r", "\v", "\f", "\u0085", "\u2028", "\u2029"}) {
        const std::string body =
            ")]}'" + separator + separator + "42" + separator + envelope + separator + "7";
        EXPECT_EQ(PlaySuggest::parse(body), (Terms{"one", "two"})) << testing::PrintToString(separator);
    }
}

// An entry counts when it is an array whose first element is text, even an empty one; further
// elements are ignored. So [""] gives "", ["last",1] gives "last", while [7], [], null, the bare
// string and the nested array are passed over.
TEST(PlaySuggestParse, KeepsEmptyTextsAndSkipsEntriesWithoutText) {
    const std::string body =
        envelopeLine(R"([[[["first"],[7],[],[""],null,"bare",[["nested"]],["last",1]]]])");
    EXPECT_EQ(PlaySuggest::parse(body), (Terms{"first", "", "last"}));
}

// Here (0, 0) exists and is empty, which means no suggestions. With "[[]]" there is nothing at (0,
// 0), and that counts as an unreadable envelope.
TEST(PlaySuggestParse, AnEmptyListIsAnAnswer) {
    EXPECT_EQ(PlaySuggest::parse(envelopeLine("[[[]]]")), Terms{});
}

TEST(PlaySuggestParse, UnreadableEnvelopesGiveWayToALaterOne) {
    const std::string good = envelopeLine(R"([[[["kept"]]]])");
    struct Case {
        const char* what;
        std::string before;
    };
    // Each row breaks a different stage: the line's JSON, the envelope's shape, its procedure, its
    // payload's type, the payload's JSON and the payload's shape.
    const std::vector<Case> cases = {
        {"payload without a list at (0, 0)", envelopeLine("[[]]")},
        {"payload that is not JSON", envelopeLine("[[[[\"cut")},
        {"another procedure", envelopeLine(R"([[[["other"]]]])", "xyz123")},
        {"payload that is not text", R"([["wrb.fr","IJ4APc",[[[["x"]]]]]])"},
        {"envelope of two elements", R"([["wrb.fr","IJ4APc"]])"},
        {"line that is not JSON", R"([["wrb.fr","IJ4APc","[[[[\"x\"]]]]")"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaySuggest::parse(c.before + "\n" + good), Terms{"kept"}) << c.what;
        // The same line without a good one after it must throw, which shows that the line was
        // passed over rather than read as an empty answer.
        std::optional<ParseError> error =
            testvalues::thrown<ParseError>([&] { PlaySuggest::parse(c.before + "\n"); });
        ASSERT_TRUE(error) << c.what;
        EXPECT_EQ(error->value(), ParseError::Case(missingError())) << c.what;
    }
}

TEST(PlaySuggestParse, LaterEnvelopesOfTheSameLineAreRead) {
    const std::string body =
        R"([["wrb.fr","IJ4APc","[[]]",null],["di",3],["wrb.fr","IJ4APc","[[[[\"second\"]]]]",null]])";
    EXPECT_EQ(PlaySuggest::parse(body), Terms{"second"});
}

TEST(PlaySuggestParse, OnlyLinesStartingWithTwoBracketsAreRead) {
    // One leading space is enough to rule out an otherwise readable envelope.
    const std::string indented = " " + envelopeLine(R"([[[["x"]]]])");
    EXPECT_TRUE(testvalues::thrown<ParseError>([&] { PlaySuggest::parse(indented); }));
}

TEST(PlaySuggestParse, InvalidBytesBecomeReplacementCharacters) {
    const std::string body = envelopeLine(R"([[[["caf@"]]]])");
    std::string broken = body;
    // The byte is swapped in after dump(), so the JSON writer never meets it. Only that byte may
    // be replaced: the escaped quote after it has to survive or the payload would not close.
    broken.replace(broken.find('@'), 1, "\xE9");  // Latin-1 é: not UTF-8
    EXPECT_EQ(PlaySuggest::parse(broken), Terms{"caf\uFFFD"});
}

TEST(PlaySuggestParse, AnswersWithoutEnvelopeThrowMissing) {
    // The last body gives its length because a C string would end at the first zero byte.
    const std::vector<std::string> bodies = {"", ")]}'\n",
                                             "<html><title>Error 502 (Server Error)</title></html>",
                                             "[[\"di\",1]]\n", std::string("\0\0[[", 4)};
    for (const std::string& body : bodies) {
        std::optional<ParseError> error = testvalues::thrown<ParseError>([&] { PlaySuggest::parse(body); });
        ASSERT_TRUE(error) << body;
        EXPECT_EQ(error->value(), ParseError::Case(missingError()));
    }
}

TEST(PlaySuggestParse, SurvivesEveryTruncationOfTheRecordedAnswer) {
    const std::string whole = fixtures::storeFixture("play-autocomplete/pand-en-us-2026.txt");
    // Index just past the last "]]". A cut one byte shorter leaves the envelope's line unclosed
    // and must throw; from here on all five suggestions are there, whatever is lost after it.
    const size_t lineEnd = whole.rfind("]]") + 2;
    for (size_t length = 0; length <= whole.size(); ++length) {
        std::string_view cut = std::string_view(whole).substr(0, length);
        if (length < lineEnd)
            EXPECT_TRUE(testvalues::thrown<ParseError>([&] { PlaySuggest::parse(cut); })) << length;
        else
            EXPECT_EQ(PlaySuggest::parse(cut).size(), 5u) << length;
    }
}

TEST(PlaySuggestParse, DeepNestingIsRefusedWithoutHarm) {
    // Starts with two brackets, so it does reach the JSON reader. A reader that recursed once per
    // bracket could run out of stack, which ends the whole test program instead of failing one
    // test.
    const std::string deep(200000, '[');
    EXPECT_TRUE(testvalues::thrown<ParseError>([&] { PlaySuggest::parse(deep); }));
    const std::string nested = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_TRUE(testvalues::thrown<ParseError>([&] { PlaySuggest::parse(nested); }));
    // The list at (0, 0) holds one array and no text.
    EXPECT_EQ(PlaySuggest::parse(envelopeLine(nested)), Terms{});
}

TEST(PlaySuggestParse, DamagedAnswersOnlyEverThrowMissing) {
    const std::string whole = fixtures::storeFixture("play-autocomplete/pand-en-us-2026.txt");
    // A fixed seed gives the same damage in each run, so a failing round can be repeated.
    std::mt19937 random(20260707);
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = whole;
        // One to four bytes change per round: round 0 changes one, round 7 changes four. A
        // position may be drawn twice or receive the byte it already had.
        for (int change = 1 + round % 4; change > 0; --change)
            damaged[random() % damaged.size()] = static_cast<char>(random() % 256);
        try {
            // A successful parse is accepted whatever it returns. An exception of another type is
            // not caught here and fails the test.
            PlaySuggest::parse(damaged);
        } catch (const ParseError& error) {
            EXPECT_EQ(error.value(), ParseError::Case(missingError()));
        }
    }
}

}  // namespace
}  // namespace quorvel
