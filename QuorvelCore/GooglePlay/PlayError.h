#pragma once
// What the Google Play clients throw: the token exchange and the listing publisher. Each case shows
// itself by message(), in the interface language.
//
// what() names the case only: payloads are shown through message(), and no case ever carries a
// header, a token, an assertion or a key.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/DescribedError.h"

namespace quorvel {

class PlayError : public DescribedError {
  public:
    std::string plainText() const override;

    enum class Kind {
        forbidden,         // the API answered 403; text = Google's message
        languageMissing,   // no listing in that language; text = the language
        rejected,          // the API answered 400, 409 or 412; text = Google's message
        refusedByQuorvel,  // a request outside the allow-list, or not a Google Play listing; text = what
        server,            // 429 or 5xx after the retries, or the token endpoint's odd status; status
        unreadable,        // an answer lacks what is needed or has an unexpected status; text = detail
        badCredentials,    // the token endpoint answered 400 or 401, or the API 401
        unreadableKey,     // the private key cannot be read as an RSA key or cannot sign
        notPreparable,     // the proposal has a blocking rule finding
        offline,           // the transport reports no connection
    };

    static PlayError forbidden(std::string googleMessage) {
        return PlayError(Kind::forbidden, std::move(googleMessage));
    }
    static PlayError languageMissing(std::string language) {
        return PlayError(Kind::languageMissing, std::move(language));
    }
    static PlayError rejected(std::string googleMessage) {
        return PlayError(Kind::rejected, std::move(googleMessage));
    }
    static PlayError refusedByQuorvel(std::string what) {
        return PlayError(Kind::refusedByQuorvel, std::move(what));
    }
    static PlayError server(int64_t status) { return PlayError(Kind::server, {}, status); }
    static PlayError unreadable(std::string detail) { return PlayError(Kind::unreadable, std::move(detail)); }
    static PlayError badCredentials() { return PlayError(Kind::badCredentials); }
    static PlayError unreadableKey() { return PlayError(Kind::unreadableKey); }
    static PlayError notPreparable() { return PlayError(Kind::notPreparable); }
    static PlayError offline() { return PlayError(Kind::offline); }

    Kind kind() const { return kind_; }
    // The text payload of forbidden, languageMissing, rejected, refusedByQuorvel and unreadable; empty
    // for the other cases.
    const std::string& text() const { return text_; }
    // The HTTP status of server; 0 for the other cases.
    int64_t status() const { return status_; }

    // The text shown to the user, in the interface language.
    std::string message() const;

    bool operator==(const PlayError& other) const {
        return kind_ == other.kind_ && text_ == other.text_ && status_ == other.status_;
    }

    // "forbidden", "server" ...
    static std::string_view name(Kind kind);

  private:
    explicit PlayError(Kind kind, std::string text = {}, int64_t status = 0);

    Kind kind_;
    std::string text_;
    int64_t status_;
};

// "server(503)", "rejected(...)": for test failures and developer logs.
std::ostream& operator<<(std::ostream& out, const PlayError& error);

}  // namespace quorvel
