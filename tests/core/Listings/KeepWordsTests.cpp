// The words to keep for custom product pages, read from App Store Connect through the caller's two
// operations: every failure becomes a note, a reading gives the words sorted.
#include <gtest/gtest.h>

#include "QuorvelCore/DeveloperAccounts/ASCError.h"
#include "QuorvelCore/Listings/KeepWords.h"
#include "QuorvelCore/Secrets/Keychain.h"
#include "QuorvelCore/Strings/Keep.h"
#include "support/TextCases.h"

namespace KeepWordsTests {

using namespace quorvel;

// Made-up credentials, compared again inside the reading callback to show that they arrive there
// unchanged.
const ASCCredentials key{"issuer", "KEY", "pem"};

KeepWords::Credentials linked() {
    return [] { return std::optional(key); };
}

// Without credentials the answer is a note, and the reading operation must not be called.
TEST(KeepWords, NotConnected) {
    bool read = false;
    const KeepWords answer = KeepWords::resolve([] { return std::optional<ASCCredentials>(); },
                                                [&](const ASCCredentials&) {
                                                    read = true;
                                                    return ConnectReading{};
                                                });
    // The words stay unset here, which keeps "unknown" apart from "read, and there are none".
    EXPECT_EQ(answer, KeepWords{.note = Strings::Keep::notLinked()});
    EXPECT_FALSE(read);
}

TEST(KeepWords, AReadingGivesTheWordsInTextOrder) {
    const KeepWords answer = KeepWords::resolve(linked(), [](const ASCCredentials& given) {
        EXPECT_EQ(given, key);
        return ConnectReading{{"zoo", "alpha", "Mid"}, "zoo,alpha", "2.1", "zoo,alpha,new", "2.2"};
    });
    // The order is by character code, so "Mid" comes before "alpha": M is 77 and a is 97. The
    // reading's last value, "2.2", does not appear in the answer.
    EXPECT_EQ(answer, (KeepWords{std::vector<std::string>{"Mid", "alpha", "zoo"}, std::nullopt, "zoo,alpha",
                                 "2.1", "zoo,alpha,new"}));
    const KeepWords none =
        KeepWords::resolve(linked(), [](const ASCCredentials&) { return ConnectReading{}; });
    // An empty reading is still a success: the list is present but empty, and there is no note.
    EXPECT_EQ(none.words, std::vector<std::string>{});
    EXPECT_EQ(none.note, std::nullopt);
}

TEST(KeepWords, FailuresBecomeNotes) {
    // The language is fixed because a check below compares the start of the note with English
    // text.
    textcases::in(UILanguage::en, [] {
        // The exception thrown while fetching the key does not reach the caller; its status, 74,
        // ends up in the note.
        const KeepWords keychain =
            KeepWords::resolve([]() -> std::optional<ASCCredentials> { throw Keychain::Failure(74); },
                               [](const ASCCredentials&) { return ConnectReading{}; });
        EXPECT_EQ(keychain, KeepWords{.note = Strings::Keep::failed(Strings::Keep::keychain(74))});
        const ASCError forbidden = ASCError::forbidden("no access");
        const KeepWords refused =
            KeepWords::resolve(linked(), [&](const ASCCredentials&) -> ConnectReading { throw forbidden; });
        ASSERT_TRUE(refused.note);
        EXPECT_EQ(*refused.note, Strings::Keep::failed(forbidden.message()));
        EXPECT_TRUE(refused.note->starts_with("Custom product page keywords: unknown. App Store Connect: "));
        // A refused reading leaves the words unset, not empty.
        EXPECT_EQ(refused.words, std::nullopt);
    });
}

}  // namespace KeepWordsTests
