#pragma once
// Fakes for the developer-account clients: a P-256 key made once per test program, a secret store in
// memory, and a transport that answers each request from a handler and records every request with its
// headers and body.
#include <openssl/evp.h>

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Secrets/Keychain.h"
#include "QuorvelCore/Secrets/SecretStore.h"
#include "QuorvelCore/Web/HTTPTransport.h"
#include "support/ScriptedTransport.h"
#include "support/TestKeys.h"

namespace quorvel::testing {

// A throwaway PKCS#8 P-256 key, never stored.
inline const std::string& p256KeyPEM() {
    static const std::string pem = [] {
        EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
        std::string text = testkeys::privatePEM(key);
        EVP_PKEY_free(key);
        return text;
    }();
    return pem;
}

// Accounts in memory; an account named in `broken` fails every read with Keychain::Failure(74).
class KeyringInMemory final : public SecretStore {
  public:
    std::vector<std::string> accounts() const override {
        std::lock_guard lock(mutex_);
        std::vector<std::string> names;
        for (const auto& [name, bytes] : secrets_)
            names.push_back(name);
        return names;
    }
    std::optional<std::string> get(std::string_view account) const override {
        std::lock_guard lock(mutex_);
        if (broken.contains(std::string(account)))
            throw Keychain::Failure(74);
        const auto found = secrets_.find(std::string(account));
        if (found == secrets_.end())
            return std::nullopt;
        return found->second;
    }
    void set(std::string_view data, std::string_view account) override {
        std::lock_guard lock(mutex_);
        secrets_[std::string(account)] = std::string(data);
    }
    void remove(std::string_view account) override {
        std::lock_guard lock(mutex_);
        secrets_.erase(std::string(account));
    }

    std::set<std::string> broken;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> secrets_;
};

// Answers each request with what the handler gives; a transport error when the reply carries one.
class HandlerTransport final : public HTTPTransport {
  public:
    using Handler = std::function<ScriptedReply(const HTTPRequest&)>;
    explicit HandlerTransport(Handler handler) : handler_(std::move(handler)) {}

    HTTPResponse send(const HTTPRequest& request) override {
        {
            std::lock_guard lock(mutex_);
            sent_.push_back(request);
        }
        ScriptedReply reply = handler_(request);
        if (reply.error)
            throw TransportError(*reply.error, "scripted");
        return HTTPResponse(reply.status, reply.headers, std::move(reply.body));
    }

    std::vector<HTTPRequest> sent() const {
        std::lock_guard lock(mutex_);
        return sent_;
    }

  private:
    Handler handler_;
    mutable std::mutex mutex_;
    std::vector<HTTPRequest> sent_;
};

// The path of a request's address, without its query.
inline std::string pathOf(const std::string& url) {
    const size_t start = url.find('/', url.find("://") + 3);
    if (start == std::string::npos)
        return "";
    return url.substr(start, url.find('?', start) - start);
}

}  // namespace quorvel::testing
