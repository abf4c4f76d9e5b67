#include "QuorvelCore/DeveloperAccounts/ASCAccounts.h"

#include <algorithm>
#include <exception>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/DeveloperAccounts/AppStoreConnectClient.h"
#include "QuorvelCore/Secrets/SecretStore.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Web/Sleeper.h"

namespace quorvel {

namespace {

constexpr std::string_view settingPrefix = "asc.account.";

std::string encoded(const ASCCredentials& credentials) {
    return writeJSON(JSON(credentials));
}

std::string accountOf(std::string_view keyID) {
    return std::string(ASCAccounts::prefix) + std::string(keyID);
}

}  // namespace

std::vector<std::string> ASCAccounts::names() const {
    std::vector<std::string> kept;
    for (const std::string& name : store->accounts()) {
        if (name == single || name.starts_with(prefix))
            kept.push_back(name);
    }
    std::sort(kept.begin(), kept.end());
    return kept;
}

std::vector<ASCAccounts::Entry> ASCAccounts::entries() const {
    std::vector<Entry> out;
    for (const std::string& name : names()) {
        Entry entry{name, std::nullopt};
        if (name.starts_with(prefix))
            entry.keyID = name.substr(prefix.size());
        out.push_back(std::move(entry));
    }
    return out;
}

std::optional<ASCCredentials> ASCAccounts::load(std::string_view account) const {
    const std::optional<std::string> bytes = store->get(account);
    if (!bytes)
        return std::nullopt;
    return parseJSON(*bytes).get<ASCCredentials>();
}

std::vector<ASCCredentials> ASCAccounts::readable() const {
    std::vector<ASCCredentials> keys;
    std::exception_ptr first;
    for (const std::string& name : names()) {
        try {
            if (std::optional<ASCCredentials> key = load(name))
                keys.push_back(std::move(*key));
        } catch (const Error&) {
            if (!first)
                first = std::current_exception();
        } catch (const nlohmann::json::exception&) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (keys.empty() && first)
        std::rethrow_exception(first);
    return keys;
}

std::vector<ASCCredentials> ASCAccounts::all() const {
    try {
        return readable();
    } catch (const Error&) {
        return {};
    } catch (const nlohmann::json::exception&) {
        return {};
    }
}

std::optional<std::string> ASCAccounts::place(std::string_view keyID) const {
    const std::vector<std::string> held = names();
    const std::string own = accountOf(keyID);
    if (std::find(held.begin(), held.end(), own) != held.end())
        return own;
    if (std::find(held.begin(), held.end(), single) != held.end()) {
        try {
            if (std::optional<ASCCredentials> key = load(single); key && key->keyID == keyID)
                return std::string(single);
        } catch (const Error&) {
        } catch (const nlohmann::json::exception&) {
        }
    }
    return std::nullopt;
}

void ASCAccounts::save(const ASCCredentials& credentials) const {
    const std::string bytes = encoded(credentials);
    const std::string account = place(credentials.keyID).value_or(accountOf(credentials.keyID));
    store->set(bytes, account);
}

ASCAccounts::Entry ASCAccounts::settle(const Entry& entry, const ASCCredentials& key) const {
    if (entry.keyID)
        return entry;
    store->set(encoded(key), accountOf(key.keyID));
    store->remove(entry.name);
    return Entry{accountOf(key.keyID), key.keyID};
}

void ASCAccounts::remove(const Entry& entry, const QuorvelDatabase* db) const {
    store->remove(entry.name);
    if (entry.keyID && db)
        SettingStore::removeSettings(*db, settingPrefix, *entry.keyID);
}

void ASCAccounts::remove(std::string_view keyID, const QuorvelDatabase* db) const {
    if (std::optional<std::string> account = place(keyID))
        store->remove(*account);
    if (db)
        SettingStore::removeSettings(*db, settingPrefix, keyID);
}

std::string ASCAccounts::setting(std::string_view appID) {
    return std::string(settingPrefix) + std::string(appID);
}

std::optional<ASCCredentials> ASCAccounts::credentials(const std::string& appID, const QuorvelDatabase* db,
                                                       const Asker& sees) const {
    const std::vector<ASCCredentials> keys = readable();
    if (keys.size() < 2)
        return keys.empty() ? std::nullopt : std::optional<ASCCredentials>(keys.front());

    const std::string key = setting(appID);
    if (db) {
        std::optional<std::string> remembered;
        try {
            remembered = SettingStore::setting(*db, key);
        } catch (const Error&) {
            // An unreadable choice is asked again.
        }
        if (remembered) {
            for (const ASCCredentials& candidate : keys) {
                if (candidate.keyID == *remembered)
                    return candidate;
            }
        }
    }

    std::optional<std::string> reason;
    for (const ASCCredentials& candidate : keys) {
        const Sight sight = sees(candidate, appID);
        switch (sight.kind) {
            case Sight::Kind::sees:
                if (db) {
                    try {
                        SettingStore::setSetting(*db, key, candidate.keyID);
                    } catch (const Error&) {
                        // Remembering is a saving, not a condition: the key still reads the app.
                    }
                }
                return candidate;
            case Sight::Kind::doesNotSee:
                break;
            case Sight::Kind::unanswered:
                if (!reason)
                    reason = sight.reason;
                break;
        }
    }
    if (reason)
        throw Unanswered(*reason);
    return std::nullopt;
}

std::optional<ASCCredentials> ASCAccounts::credentials(const std::string& appID, const QuorvelDatabase* db,
                                                       std::shared_ptr<HTTPTransport> transport) const {
    auto sleeper = std::make_shared<SystemSleeper>();
    return credentials(appID, db, [&](const ASCCredentials& key, const std::string& app) {
        return AppStoreConnectClient(key, transport, sleeper).sees(app);
    });
}

std::string ASCAccounts::Unanswered::plainText() const {
    if (reason_ == "offline")
        return Strings::Errors::noConnection();
    return Strings::Errors::keyUnanswered();
}

}  // namespace quorvel
