#pragma once
// The apps a developer catalogue offers for choice: one app (CatalogueApp) and the apps of one source,
// a public developer page or a store account (CatalogueList). Plain values.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "QuorvelCore/Base/HashCombine.h"
#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel {

struct CatalogueApp {
    Store store = Store::appStore;
    std::string storeID{};  // the App Store numeric id or the Google Play package
    std::string name{};
    std::optional<std::string> icon{};  // picture address
    // Known to an App Store Connect account but not to the public store: not released yet.
    bool unreleased = false;

    // The store's stored value, ":" and the store id ("ios:123", "android:com.example.app"): how lists
    // and the chooser tell apps apart.
    std::string id() const { return std::string(storedValue(store)) + ":" + storeID; }

    bool operator==(const CatalogueApp&) const = default;
};

struct CatalogueList {
    // Where the apps come from.
    class Source {
      public:
        // A public developer page, with the developer's name and whether the list is known complete.
        struct DeveloperPage {
            std::string developer{};
            bool complete = false;
            bool operator==(const DeveloperPage&) const = default;
        };
        // A store account of the user.
        struct Account {
            bool operator==(const Account&) const = default;
        };

        static Source developerPage(std::string developer, bool complete) {
            return Source(DeveloperPage{std::move(developer), complete});
        }
        static Source account() { return Source(Account{}); }

        // The page's values when the source is a developer page, else null.
        const DeveloperPage* page() const { return std::get_if<DeveloperPage>(&value_); }
        bool isAccount() const { return std::holds_alternative<Account>(value_); }

        bool operator==(const Source&) const = default;

      private:
        explicit Source(std::variant<DeveloperPage, Account> value) : value_(std::move(value)) {}
        std::variant<DeveloperPage, Account> value_;
    };

    Store store = Store::appStore;
    Source source = Source::account();
    std::vector<CatalogueApp> apps{};

    bool operator==(const CatalogueList&) const = default;
};

}  // namespace quorvel

template <>
struct std::hash<quorvel::CatalogueApp> {
    size_t operator()(const quorvel::CatalogueApp& app) const noexcept {
        return quorvel::hashFields(app.store, app.storeID, app.name, app.icon, app.unreleased);
    }
};
