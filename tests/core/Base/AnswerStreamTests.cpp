/*
 * Checks AnswerStream through simdjson's on-demand API: the constructor's first pass leaves its
 * verdict in error(), document() is then read forward once, and atEnd() tells whether anything
 * follows the root. The order matters, as atEnd() is asked only after the root has been read
 * through. Further cases cover the lifetime of the caller's bytes and streams that are alive
 * together on one thread.
 */
#include "QuorvelCore/Base/AnswerStream.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {
namespace {

// The texts of the array's strings, read forward; empty when anything fails.
std::vector<std::string> strings(AnswerStream& stream) {
    // A failure midway drops what was already found, so a half-read array can never pass for a
    // complete one.
    std::vector<std::string> found;
    simdjson::ondemand::array array;
    if (stream.error() || stream.document().get_array().get(array))
        return {};
    for (auto element : array) {
        std::string_view text;
        if (element.get_string().get(text))
            return {};
        found.emplace_back(text);
    }
    return found;
}

TEST(AnswerStream, ReadsTheValuesItIsAskedForAndSkipsTheRest) {
    AnswerStream stream(R"({"skipped": {"deep": [1, {"x": null}]}, "name": "Orbit \u00e9", "count": 12})");
    ASSERT_EQ(stream.error(), simdjson::SUCCESS);
    simdjson::ondemand::object root;
    ASSERT_EQ(stream.document().get_object().get(root), simdjson::SUCCESS);
    std::string_view name;
    int64_t count = 0;
    // The nested value under "skipped" is never asked for; the loop's next step has to pass over
    // it, at whatever depth, to reach "name".
    for (auto field : root) {
        std::string_view key;
        ASSERT_EQ(field.unescaped_key().get(key), simdjson::SUCCESS);
        if (key == "name") {
            ASSERT_EQ(field.value().get_string().get(name), simdjson::SUCCESS);
        } else if (key == "count") {
            ASSERT_EQ(field.value().get_int64().get(count), simdjson::SUCCESS);
        }
    }
    EXPECT_EQ(name, "Orbit \xC3\xA9");
    EXPECT_EQ(count, 12);
    EXPECT_TRUE(stream.atEnd());
}

TEST(AnswerStream, ReportsWhatTheFirstPassRefuses) {
    // In turn: no bytes, only white space, a string without its end, a byte that is never valid
    // UTF-8, and a raw control character inside a string.
    const std::string_view cases[] = {"", "   ", "\"unclosed", "[\"\xFF\"]", "[\"a\x01\"]"};
    for (const std::string_view text : cases) {
        AnswerStream stream(text);
        EXPECT_NE(stream.error(), simdjson::SUCCESS) << text;
    }
}

TEST(AnswerStream, TellsTrailingBytesAfterTheRoot) {
    AnswerStream clean("[\"a\"]  \n");
    EXPECT_EQ(strings(clean), std::vector<std::string>{"a"});
    EXPECT_TRUE(clean.atEnd());
    AnswerStream trailing("[\"a\"] [\"b\"]");
    EXPECT_EQ(strings(trailing), std::vector<std::string>{"a"});
    EXPECT_FALSE(trailing.atEnd());
}

TEST(AnswerStream, ReadsOnlyTheViewItIsGiven) {
    // The bytes after the view are no part of the answer, and the caller's buffer may go at once.
    std::string text = R"(["kept"]["not read"])";
    // The first 8 bytes are exactly ["kept"]. Overwriting the buffer with x afterwards would spoil
    // the reading if the stream still looked into it.
    AnswerStream stream(std::string_view(text).substr(0, 8));
    text.assign(text.size(), 'x');
    EXPECT_EQ(strings(stream), std::vector<std::string>{"kept"});
    EXPECT_TRUE(stream.atEnd());
}

TEST(AnswerStream, NestedStreamsOnOneThreadReadApart) {
    AnswerStream outer(R"(["outer", "second"])");
    simdjson::ondemand::array array;
    ASSERT_EQ(outer.document().get_array().get(array), simdjson::SUCCESS);
    std::vector<std::string> read;
    for (auto element : array) {
        std::string_view text;
        ASSERT_EQ(element.get_string().get(text), simdjson::SUCCESS);
        read.emplace_back(text);
        // The inner stream is made and read while the outer loop stands between its two elements,
        // so sharing the outer's buffers would lose "second".
        AnswerStream inner(R"(["inner"])");
        EXPECT_EQ(strings(inner), std::vector<std::string>{"inner"});
    }
    EXPECT_EQ(read, (std::vector<std::string>{"outer", "second"}));
    // Once both are gone the thread's buffers serve the next stream, of any size.
    const std::string large = "[\"" + std::string(100000, 'a') + "\"]";
    AnswerStream next(large);
    EXPECT_EQ(strings(next), std::vector<std::string>{std::string(100000, 'a')});
}

}  // namespace
}  // namespace quorvel
