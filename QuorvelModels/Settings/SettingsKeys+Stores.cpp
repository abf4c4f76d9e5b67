// The App Store Connect keys: adding one from its ids and key file, testing one against App Store
// Connect, removing one after the page's confirmation.
//
// Tests run one at a time: a test asked for while another runs waits in a queue, and a test whose
// key is removed before its answer is used keeps nothing of that answer.
#include <algorithm>

#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Base/VisibleText.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/DeveloperAccounts/ASCError.h"
#include "QuorvelCore/DeveloperAccounts/AppStoreConnectClient.h"
#include "QuorvelCore/DeveloperAccounts/StoreKeys.h"
#include "QuorvelCore/Strings/Connections.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notes.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelModels/Settings/SettingsKeys.h"

namespace quorvel {

namespace {

std::string failureText(const std::exception& error) {
    if (const auto* asc = dynamic_cast<const ASCError*>(&error))
        return asc->message();
    return Strings::Errors::plain(error);
}

// What a test learnt: the settled account and the apps it sees, or the failure's text.
struct TestAnswer {
    ASCAccounts::Entry settled;
    std::optional<std::vector<AppStoreConnectSeenApp>> apps;
    std::string failure;
};

}  // namespace

std::optional<ASCAccounts::Entry> SettingsKeys::entry(const std::string& name) const {
    for (const ASCAccounts::Entry& each : keys.get())
        if (each.name == name)
            return each;
    return std::nullopt;
}

void SettingsKeys::saveKey(const std::string& issuerID, const std::string& keyID,
                           const std::string& keyFile) {
    // The ids are shown in the list of keys and sent in every token as they were typed.
    const auto shown = [](const std::string& id) {
        return VisibleText::isBlank(id) || VisibleText::isLine(id);
    };
    if (!shown(issuerID) || !shown(keyID)) {
        storesOutcome = Outcome{Strings::Notice::saveFailed(Strings::Notes::hiddenCharacter()), false};
        return;
    }
    try {
        accounts().save(StoreKeys::appStoreConnect(issuerID, keyID, keyFile));
    } catch (const CancellationError&) {
        throw;
    } catch (const ASCError& error) {
        storesOutcome = Outcome{error.message(), false};
        return;
    } catch (const std::exception& error) {
        logUnexpected("saving an App Store Connect key");
        storesOutcome = Outcome{Strings::Notice::saveFailed(Strings::Errors::plain(error)), false};
        return;
    }
    keys = entriesOf(accounts());
    addingKey = false;
    storesOutcome = std::nullopt;
}

void SettingsKeys::refuseKeyFile(const std::string& why) {
    storesOutcome = Outcome{why, false};
}

void SettingsKeys::setSeen(const std::string& name, const std::string& text) {
    seen.mutate([&](auto& texts) { texts[name] = text; });
}

void SettingsKeys::test(const ASCAccounts::Entry& entry, std::shared_ptr<QuorvelDatabase> db) {
    if (testing.get() == entry.name ||
        std::find(queuedTests_.begin(), queuedTests_.end(), entry.name) != queuedTests_.end())
        return;
    if (testing.get()) {
        queuedTests_.push_back(entry.name);
        return;
    }
    testing = entry.name;
    startHolding(runTests(entry, std::move(db)));
}

MainTask<void> SettingsKeys::runTests(ASCAccounts::Entry first, std::shared_ptr<QuorvelDatabase> db) {
    co_await runTest(std::move(first), db);
    while (!queuedTests_.empty()) {
        const std::string name = queuedTests_.front();
        queuedTests_.pop_front();
        // A key removed while it waited is not tested.
        const std::optional<ASCAccounts::Entry> waiting = entry(name);
        if (!waiting)
            continue;
        testing = name;
        co_await runTest(*waiting, db);
    }
    testing = std::nullopt;
}

MainTask<void> SettingsKeys::runTest(ASCAccounts::Entry entry, std::shared_ptr<QuorvelDatabase> db) {
    const ASCAccounts accounts = this->accounts();
    const auto transport = services_.transport(testRequestTimeout, testResourceTimeout);
    TestAnswer answer = co_await offMain([&] {
        TestAnswer made{entry, std::nullopt, {}};
        try {
            const std::optional<ASCCredentials> key = accounts.load(entry);
            if (!key)
                throw ASCError::badCredentials();
            made.settled = accounts.settle(entry, *key);
            made.apps = AppStoreConnectClient(*key, transport, std::make_shared<SystemSleeper>()).apps();
        } catch (const CancellationError&) {
            throw;
        } catch (const std::exception& error) {
            logUnexpected("testing an App Store Connect key");
            made.failure = Strings::Connections::testFailed(failureText(error));
        }
        return made;
    });
    keys = entriesOf(accounts);
    // The key was removed while App Store Connect answered: nothing of the answer is kept.
    if (!this->entry(answer.settled.name))
        co_return;
    if (!answer.apps) {
        setSeen(answer.settled.name, answer.failure);
        co_return;
    }
    std::vector<std::string> names;
    for (const AppStoreConnectSeenApp& app : *answer.apps)
        names.push_back(app.name);
    setSeen(answer.settled.name,
            names.empty() ? Strings::Connections::seesNothing() : Strings::Connections::sees(names));
    if (!db || !answer.settled.keyID)
        co_return;
    const std::string keyID = *answer.settled.keyID;
    auto remembering = offMain([db, keyID, apps = *answer.apps] {
        for (const AppStoreConnectSeenApp& app : apps)
            orElse(
                "remembering the key that sees an app",
                [&] { SettingStore::setSetting(*db, ASCAccounts::setting(app.id), keyID); },
                [](std::exception_ptr) {});
    });
    co_await remembering;
    // Removed while they were written: the settings that name it go again, after them.
    if (!this->entry(answer.settled.name)) {
        auto forgetting = offMain([accounts, db, keyID] {
            orElse(
                "forgetting the apps of a removed key", [&] { accounts.remove(keyID, db.get()); },
                [](std::exception_ptr) {});
        });
        co_await forgetting;
    }
}

MainTask<void> SettingsKeys::remove(ASCAccounts::Entry entry, std::shared_ptr<QuorvelDatabase> db) {
    // Gone from the page first, so that a test answering meanwhile keeps nothing of it.
    keys.mutate([&](auto& list) {
        std::erase_if(list, [&](const ASCAccounts::Entry& each) { return each.name == entry.name; });
    });
    std::optional<std::string> seenText;
    seen.mutate([&](auto& texts) {
        if (const auto found = texts.find(entry.name); found != texts.end()) {
            seenText = found->second;
            texts.erase(found);
        }
    });
    removing = std::nullopt;
    const ASCAccounts accounts = this->accounts();
    std::exception_ptr failure;
    try {
        auto removal = offMain([accounts, entry, db] { accounts.remove(entry, db.get()); });
        co_await removal;
    } catch (const CancellationError&) {
        throw;
    } catch (const std::exception&) {
        logUnexpected("removing an App Store Connect key");
        failure = std::current_exception();
    }
    if (failure) {
        const std::string label = entry.keyID ? *entry.keyID : std::string("App Store Connect");
        storesOutcome = Outcome{Strings::Notice::removeFailed(label, Strings::Errors::plain(failure)), false};
        if (seenText)
            setSeen(entry.name, *seenText);
    } else {
        storesOutcome = std::nullopt;
    }
    keys = entriesOf(accounts);
}

}  // namespace quorvel
