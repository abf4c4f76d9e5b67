/*
 * Runs ASCAccounts against a keyring and a database that both live in memory. The tests seed the
 * keyring by account name, then list, look up, save, settle or remove keys and check what the
 * keyring and the settings hold afterwards. Lookups take a callback that plays App Store Connect's
 * answer for one key and one app. A key that sees the app is written to the settings under the
 * app's ID, so that record links one lookup to the next and has to be cleared when the key goes.
 */
#include <gtest/gtest.h>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/DeveloperAccounts/ASCAccounts.h"
#include "QuorvelCore/Secrets/Keychain.h"
#include "support/AccountRigs.h"
#include "support/Values.h"

namespace quorvel {
namespace ASCAccountsTests {

using testing::KeyringInMemory;
using Sight = ASCAccounts::Sight;

// Every field is built from the ID, so comparing whole credentials tells which key came back:
// key("A1") is issuer-A1, A1, pem-A1.
ASCCredentials key(const std::string& id) {
    return ASCCredentials{"issuer-" + id, id, "pem-" + id};
}

std::string json(const ASCCredentials& credentials) {
    return writeJSON(JSON(credentials));
}

// GoogleTest builds a fresh fixture for each test, so no key or setting carries over. The store is
// declared before accounts because members are initialised in that order and accounts is built
// from it.
struct Accounts : ::testing::Test {
    std::shared_ptr<KeyringInMemory> store = std::make_shared<KeyringInMemory>();
    ASCAccounts accounts{store};
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();

    // Writes straight to the keyring, past accounts.save, so a test can set up account names of
    // its own choosing.
    void hold(const std::string& account, const ASCCredentials& credentials) {
        store->set(json(credentials), account);
    }
};

TEST_F(Accounts, NamesKeepTheSingleAccountThenThePerKeyOnesInOrder) {
    hold("appstoreconnect", key("OLD"));
    hold("appstoreconnect:B2", key("B2"));
    hold("appstoreconnect:A1", key("A1"));
    // Shares the prefix but has no colon after it, so matching on "appstoreconnect" alone would
    // wrongly list it.
    hold("appstoreconnectX", key("X"));
    hold("googleplay", key("G"));

    // B2 was held before A1, so the expected order comes from the names, not from insertion.
    EXPECT_EQ(accounts.names(),
              (std::vector<std::string>{"appstoreconnect", "appstoreconnect:A1", "appstoreconnect:B2"}));
    const std::vector<ASCAccounts::Entry> entries = accounts.entries();
    ASSERT_EQ(entries.size(), 3u);
    // The key ID is taken from the account name. The single account's name carries none, although
    // its stored credentials say OLD.
    EXPECT_EQ(entries[0].keyID, std::nullopt);
    EXPECT_EQ(entries[1].keyID, "A1");
    EXPECT_EQ(entries[2].keyID, "B2");
}

TEST_F(Accounts, NoKeysAnswersNothingWithoutAsking) {
    int asked = 0;
    EXPECT_TRUE(accounts.entries().empty());
    EXPECT_EQ(accounts.credentials("123", db.get(),
                                   [&](const ASCCredentials&, const std::string&) {
                                       ++asked;
                                       return Sight::sees();
                                   }),
              std::nullopt);
    EXPECT_EQ(asked, 0);
}

TEST_F(Accounts, OneKeyServesEveryAppWithoutAskingOrRemembering) {
    hold("appstoreconnect", key("OLD"));
    int asked = 0;
    EXPECT_EQ(accounts.credentials("123", db.get(),
                                   [&](const ASCCredentials&, const std::string&) {
                                       ++asked;
                                       // Saying no here makes the result telling: OLD can come
                                       // back only if the answer is not consulted.
                                       return Sight::doesNotSee();
                                   }),
              key("OLD"));
    EXPECT_EQ(asked, 0);
    // No setting is left, since nothing confirmed that the key sees the app.
    EXPECT_EQ(SettingStore::setting(*db, ASCAccounts::setting("123")), std::nullopt);
}

TEST_F(Accounts, TheKeyThatSeesTheAppIsRememberedAndTheNextCallAsksNobody) {
    hold("appstoreconnect:A1", key("A1"));
    hold("appstoreconnect:B2", key("B2"));
    std::vector<std::string> asked;
    auto sees = [&](const ASCCredentials& credentials, const std::string& app) {
        asked.push_back(credentials.keyID + "/" + app);
        return credentials.keyID == "B2" ? Sight::sees() : Sight::doesNotSee();
    };

    EXPECT_EQ(accounts.credentials("123", db.get(), sees), key("B2"));
    // Keys are asked in name order, and A1's no moves the search on to B2.
    EXPECT_EQ(asked, (std::vector<std::string>{"A1/123", "B2/123"}));
    // The setting holds the bare key ID, not the account name "appstoreconnect:B2".
    EXPECT_EQ(SettingStore::setting(*db, "asc.account.123"), "B2");

    asked.clear();
    EXPECT_EQ(accounts.credentials("123", db.get(), sees), key("B2"));
    EXPECT_TRUE(asked.empty());
}

TEST_F(Accounts, ARememberedKeyThatIsGoneAsksEveryKeyAgain) {
    hold("appstoreconnect:A1", key("A1"));
    hold("appstoreconnect:B2", key("B2"));
    // No held key has this ID, so the record cannot be used and the search starts over.
    SettingStore::setSetting(*db, "asc.account.123", "GONE");
    int asked = 0;
    EXPECT_EQ(accounts.credentials("123", db.get(),
                                   [&](const ASCCredentials& credentials, const std::string&) {
                                       ++asked;
                                       return credentials.keyID == "A1" ? Sight::sees() : Sight::doesNotSee();
                                   }),
              key("A1"));
    // A1 says yes first, so the search stops before B2. The stale record is then overwritten with
    // A1.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(SettingStore::setting(*db, "asc.account.123"), "A1");
}

TEST_F(Accounts, NoClearAnswerThrowsTheFirstReason) {
    hold("appstoreconnect:A1", key("A1"));
    hold("appstoreconnect:B2", key("B2"));
    hold("appstoreconnect:C3", key("C3"));
    // One clear no between two keys that could not answer. The no does not settle the matter,
    // because A1 or C3 might still see the app.
    const std::map<std::string, Sight> answers = {{"A1", Sight::unanswered("offline")},
                                                  {"B2", Sight::doesNotSee()},
                                                  {"C3", Sight::unanswered("server(503)")}};
    auto error = testvalues::thrown<ASCAccounts::Unanswered>([&] {
        accounts.credentials("123", db.get(), [&](const ASCCredentials& credentials, const std::string&) {
            return answers.at(credentials.keyID);
        });
    });
    ASSERT_TRUE(error);
    // A1 comes before C3 by name, so its reason is kept and "server(503)" is dropped.
    EXPECT_EQ(error->reason(), "offline");

    // Every key saying no is no key at all, not a failure.
    EXPECT_EQ(
        accounts.credentials("123", db.get(),
                             [](const ASCCredentials&, const std::string&) { return Sight::doesNotSee(); }),
        std::nullopt);
}

TEST_F(Accounts, AnUnreadableKeyIsPassedOverWhileAnotherReads) {
    hold("appstoreconnect:A1", key("A1"));
    hold("appstoreconnect:B2", key("B2"));
    store->broken = {"appstoreconnect:A1"};
    EXPECT_EQ(accounts.readable(), (std::vector<ASCCredentials>{key("B2")}));

    // With no key left to read, readable() throws the keyring's failure, so a locked keyring is
    // not mistaken for an empty one.
    store->broken = {"appstoreconnect:A1", "appstoreconnect:B2"};
    auto error = testvalues::thrown<Keychain::Failure>([&] { accounts.readable(); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->status(), 74);
    // In the same state all() answers an empty list instead of throwing.
    EXPECT_TRUE(accounts.all().empty());
}

TEST_F(Accounts, SavingAKeyHeldByTheSingleAccountRewritesItInPlace) {
    hold("appstoreconnect", key("OLD"));
    // Same key ID with a new issuer and PEM: the match is by key ID, and without it the key would
    // end up under two names.
    ASCCredentials newer{"new-issuer", "OLD", "new-pem"};
    accounts.save(newer);
    EXPECT_EQ(accounts.names(), (std::vector<std::string>{"appstoreconnect"}));
    EXPECT_EQ(accounts.load("appstoreconnect"), newer);

    accounts.save(key("A1"));
    // The second save lands on the same account name, so the list does not grow.
    accounts.save(key("A1"));
    EXPECT_EQ(accounts.names(), (std::vector<std::string>{"appstoreconnect", "appstoreconnect:A1"}));
}

TEST_F(Accounts, SettlingMovesTheSingleAccountToItsOwnName) {
    hold("appstoreconnect", key("OLD"));
    hold("appstoreconnect:A1", key("A1"));
    // Taken before anything moves: entries[0] is the single account, entries[1] is A1.
    const std::vector<ASCAccounts::Entry> entries = accounts.entries();

    // A1 already sits under its own name, so settling hands back the same entry.
    EXPECT_EQ(accounts.settle(entries[1], key("A1")), entries[1]);
    const ASCAccounts::Entry moved = accounts.settle(entries[0], key("OLD"));
    EXPECT_EQ(moved, (ASCAccounts::Entry{"appstoreconnect:OLD", "OLD"}));
    // The old name is gone as well as the new one added; otherwise the key would be listed twice.
    EXPECT_EQ(accounts.names(), (std::vector<std::string>{"appstoreconnect:A1", "appstoreconnect:OLD"}));
}

TEST_F(Accounts, RemovingAKeyForgetsTheAppsItSawAndNoOthers) {
    hold("appstoreconnect:A1", key("A1"));
    hold("appstoreconnect:B2", key("B2"));
    SettingStore::setSetting(*db, "asc.account.1", "A1");
    SettingStore::setSetting(*db, "asc.account.2", "A1");
    SettingStore::setSetting(*db, "asc.account.3", "B2");
    // Has A1 as its value but not the "asc.account." prefix, so removal has to match on both name
    // and value.
    SettingStore::setSetting(*db, "other", "A1");

    // There is no single account here, so the first entry by name is A1.
    accounts.remove(accounts.entries()[0], db.get());
    EXPECT_EQ(accounts.names(), (std::vector<std::string>{"appstoreconnect:B2"}));
    EXPECT_EQ(SettingStore::setting(*db, "asc.account.1"), std::nullopt);
    EXPECT_EQ(SettingStore::setting(*db, "asc.account.2"), std::nullopt);
    EXPECT_EQ(SettingStore::setting(*db, "asc.account.3"), "B2");
    EXPECT_EQ(SettingStore::setting(*db, "other"), "A1");
}

}  // namespace ASCAccountsTests
}  // namespace quorvel
