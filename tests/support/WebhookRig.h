/*
 * Gives webhook tests a settings object whose secrets, marks and time the test controls. The rig
 * owns one store, one set of marks and one instant through shared pointers, and hands them to the
 * settings and clock function it makes. A test can therefore change the store or the instant after
 * handing them out.
 */
#pragma once
// What the webhook tests share: a secret store in memory that can be told to fail, a clock that
// answers a set instant, and settings over both.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Alerts/WebhookSettings.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Secrets/SecretStore.h"
#include "support/MemoryHealthMarks.h"

namespace quorvel::testing {

class MemorySecretStore final : public SecretStore {
  public:
    struct Refused : std::runtime_error {
        Refused() : std::runtime_error("secret store refused") {}
    };

    // While true, get, set and remove throw Refused before they touch the map, so stored secrets
    // survive a refusal; accounts still answers.
    bool failing = false;

    std::vector<std::string> accounts() const override {
        std::lock_guard lock(mutex_);
        std::vector<std::string> names;
        for (const auto& [name, data] : secrets_)
            names.push_back(name);
        return names;
    }
    std::optional<std::string> get(std::string_view account) const override {
        std::lock_guard lock(mutex_);
        if (failing)
            throw Refused();
        const auto found = secrets_.find(account);
        return found == secrets_.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    void set(std::string_view data, std::string_view account) override {
        std::lock_guard lock(mutex_);
        if (failing)
            throw Refused();
        secrets_[std::string(account)] = std::string(data);
    }
    void remove(std::string_view account) override {
        std::lock_guard lock(mutex_);
        if (failing)
            throw Refused();
        // Removing an account that isn't there does nothing, though it still throws while failing
        // is set.
        if (const auto found = secrets_.find(account); found != secrets_.end())
            secrets_.erase(found);
    }

  private:
    mutable std::mutex mutex_;
    // The transparent comparator lets find take a string_view without building a string first.
    std::map<std::string, std::string, std::less<>> secrets_;
};

// An instant in ISO 8601, for the tables.
inline Instant isoInstant(std::string_view text) {
    std::optional<Instant> instant = parseISO8601(text);
    if (!instant)
        throw std::invalid_argument("bad instant");
    return *instant;
}

struct WebhookRig {
    std::shared_ptr<MemorySecretStore> store = std::make_shared<MemorySecretStore>();
    std::shared_ptr<MemoryHealthMarks> marks = std::make_shared<MemoryHealthMarks>();
    std::shared_ptr<Instant> clock = std::make_shared<Instant>(isoInstant("2026-03-01T06:07:08Z"));

    // Each call builds new settings over the same store and marks, so a test can model a restart.
    WebhookSettings settings() const { return WebhookSettings{store, marks}; }
    std::function<Instant()> now() const {
        // Copies the shared pointer, not the instant: assigning to *clock changes later answers,
        // and the function may outlive the rig.
        return [clock = clock] { return *clock; };
    }
    void saveSecret(std::string_view text) { store->set(text, WebhookSettings::account); }
    std::optional<std::string> statusMark() const { return marks->string(WebhookSettings::statusKey); }
};

}  // namespace quorvel::testing
