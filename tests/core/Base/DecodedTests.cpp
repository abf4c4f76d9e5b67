// Stored JSON read back or nothing, and what the log says of a text that did not read: why, and where
// the parser stopped, never a piece of the text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Decoded.h"
#include "support/CapturedStream.h"

namespace DecodedTests {

using namespace quorvel;

// A record whose reader quotes what it refuses, as some of the system's do.
struct Contact {
    std::string address;
};

void from_json(const JSON& json, Contact& contact) {
    // Each refusal below has its own line in the table: a key missing, a value of another type, an
    // address without '@', and one over 40 bytes. The last two put the address into the error's
    // message, which is what must not reach the log.
    const JSON& address = requiredMember(json, "address");
    contact.address = decodeString(address);
    if (contact.address.find('@') == std::string::npos)
        throw DecodingError(DecodingError::Kind::dataCorrupted, "not an address: " + contact.address);
    if (contact.address.size() > 40)
        throw JSONError("address too long: " + contact.address);
}

TEST(Decoded, ATextThatDoesNotReadIsLoggedWithoutItsContents) {
    const std::string head = "A stored contact couldn\u2019t be read: ";
    struct Case {
        std::string text;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {R"({"address":"victim.person@example.com)",
         "not JSON (parse_error.101 at line 1, column 38: syntax error while parsing value - invalid string: "
         "missing closing quote)"},
        {"{\"address\":\n\"victim.person@example.com\"} victim.person",
         "not JSON (parse_error.101 at line 2, column 30: syntax error while parsing value - invalid "
         "literal)"},
        {R"({"address":"victim.person@example.com", victim.person@example.com})",
         "not JSON (parse_error.101 at line 1, column 41: syntax error while parsing object key - invalid "
         "literal)"},
        {R"({"address":"victim.person@example.com","n":1e999})", "not JSON (out_of_range.406)"},
        {R"({"address":"victim.person"})", "not of its shape (a value without meaning)"},
        {R"({"mail":"victim.person@example.com"})", "not of its shape (a key missing)"},
        {R"({"address":["victim.person@example.com"]})", "not of its shape (a value of another type)"},
        {R"({"address":"victim.person@example.com.and.a.long.tail"})", "not of its shape"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps one case's line out of the next comparison.
        CapturedStream log(STDERR_FILENO);
        EXPECT_EQ(decoded<Contact>(c.text, "A stored contact"), std::nullopt) << c.text;
        const std::string logged = log.text();
        EXPECT_EQ(logged, head + c.logged + "\n") << c.text;
        // Every text in the table holds this word, so finding it in the log means that input was
        // quoted, even if the expected wording above changes.
        EXPECT_EQ(logged.find("victim"), std::string::npos) << logged;
    }
}

TEST(Decoded, ATextThatReadsIsItsValueAndLogsNothing) {
    CapturedStream log(STDERR_FILENO);
    const std::optional<Contact> contact =
        decoded<Contact>(std::optional<std::string>(R"({"address":"a@b.co"})"), "A stored contact");
    ASSERT_TRUE(contact.has_value());
    EXPECT_EQ(contact->address, "a@b.co");
    // No stored text gives nothing, like a text that fails to read, but it is no failure: the log
    // checked below must still be empty.
    EXPECT_EQ(decoded<Contact>(std::optional<std::string>(), "A stored contact"), std::nullopt);
    EXPECT_EQ(log.text(), "");
}

}  // namespace DecodedTests
