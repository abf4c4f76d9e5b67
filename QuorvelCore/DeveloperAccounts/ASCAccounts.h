#pragma once
// The App Store Connect keys the user stored, and the choice of the key that reads an app.
//
// Keys live in a SecretStore: "appstoreconnect:<key id>" for every key saved here, and the older
// single account "appstoreconnect", which settle() moves to its own name. The key that last saw an
// app is remembered in setting "asc.account.<app id>". Nothing is cached: every call reads the store
// again, so instances are cheap and short-lived.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/DescribedError.h"
#include "QuorvelCore/DeveloperAccounts/ASCCredentials.h"

namespace quorvel {

class HTTPTransport;
class QuorvelDatabase;
class SecretStore;

struct ASCAccounts {
    // No key is known to see an app and at least one key could not be asked; the reason "offline"
    // marks a missing connection.
    class Unanswered : public DescribedError {
      public:
        std::string plainText() const override;

        explicit Unanswered(std::string reason)
            : DescribedError("ASCAccounts.Unanswered"), reason_(std::move(reason)) {}
        const std::string& reason() const { return reason_; }
        bool operator==(const Unanswered& other) const { return reason_ == other.reason_; }

      private:
        std::string reason_;
    };

    struct Entry {
        std::string name;                  // the secret-store account
        std::optional<std::string> keyID;  // absent for the older single account
        const std::string& id() const { return name; }
        bool operator==(const Entry&) const = default;
    };

    // Whether a key sees an app.
    struct Sight {
        enum class Kind { unanswered, sees, doesNotSee };
        Kind kind = Kind::doesNotSee;
        std::string reason{};  // of unanswered: "offline", "server(503)", "unanswered"

        static Sight unanswered(std::string reason) { return {Kind::unanswered, std::move(reason)}; }
        static Sight sees() { return {Kind::sees, {}}; }
        static Sight doesNotSee() { return {Kind::doesNotSee, {}}; }
        bool operator==(const Sight&) const = default;
    };

    // Asks whether the key sees the app; safe to call from any task.
    using Asker = std::function<Sight(const ASCCredentials& key, const std::string& appID)>;

    static constexpr std::string_view prefix = "appstoreconnect:";
    static constexpr std::string_view single = "appstoreconnect";

    std::shared_ptr<SecretStore> store;

    explicit ASCAccounts(std::shared_ptr<SecretStore> store) : store(std::move(store)) {}

    // The single account, then the per-key accounts, in ascending order; "appstoreconnectX" is not one.
    std::vector<std::string> names() const;
    std::vector<Entry> entries() const;
    // Every key that reads, in names() order. Throws the first failure only when no key read.
    std::vector<ASCCredentials> readable() const;
    // readable(), any failure giving an empty list.
    std::vector<ASCCredentials> all() const;
    // The account's key; nothing when it holds nothing. Store and decoding failures pass through.
    std::optional<ASCCredentials> load(std::string_view account) const;
    std::optional<ASCCredentials> load(const Entry& entry) const { return load(entry.name); }
    // The account that holds the key id, or nothing.
    std::optional<std::string> place(std::string_view keyID) const;
    // Stores the key where place() says, else under prefix + key id.
    void save(const ASCCredentials& credentials) const;
    // Moves a key of the older single account to its own account; other entries come back unchanged.
    Entry settle(const Entry& entry, const ASCCredentials& key) const;
    // Deletes the account, then (per-key entries only) every remembered app of its key id.
    void remove(const Entry& entry, const QuorvelDatabase* db) const;
    void remove(std::string_view keyID, const QuorvelDatabase* db) const;

    // "asc.account." + the app id, nothing trimmed or escaped.
    static std::string setting(std::string_view appID);

    // The key that reads the app: the only key when there are fewer than two, else the remembered one,
    // else the first that sees it when asked one after another (remembered then). Nothing when none
    // sees it; throws Unanswered, with the first reason, when none sees it and one did not answer.
    std::optional<ASCCredentials> credentials(const std::string& appID, const QuorvelDatabase* db,
                                              const Asker& sees) const;
    // The same, asking through App Store Connect clients over the transport.
    std::optional<ASCCredentials> credentials(const std::string& appID, const QuorvelDatabase* db,
                                              std::shared_ptr<HTTPTransport> transport) const;
};

}  // namespace quorvel
