#pragma once
// The errors of one AI request. network, unreadable and invalidRequest carry a short detail text
// (already in the interface language), refused an optional reason, server an HTTP status and
// service the error the service named.
//
// what() holds only the case and the status, never the detail or the reason, which may quote the
// service's answer.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/AI/AIServiceError.h"
#include "QuorvelCore/Base/DescribedError.h"

namespace quorvel {

class AIError : public DescribedError {
  public:
    std::string plainText() const override;

    enum class Kind {
        network,
        unreadable,
        refused,
        server,
        invalidRequest,
        service,
        offline,
        noText,
        truncated,
        busy,
        tooLarge,
    };

    static AIError network(std::string detail) { return AIError(Kind::network, std::move(detail)); }
    static AIError unreadable(std::string detail) { return AIError(Kind::unreadable, std::move(detail)); }
    static AIError refused(std::optional<std::string> reason = std::nullopt) {
        return AIError(Kind::refused, {}, std::move(reason));
    }
    static AIError server(int64_t status) { return AIError(Kind::server, {}, std::nullopt, status); }
    static AIError invalidRequest(std::string detail) {
        return AIError(Kind::invalidRequest, std::move(detail));
    }
    static AIError service(AIServiceError error) {
        return AIError(Kind::service, {}, std::nullopt, 0, std::move(error));
    }
    static AIError offline() { return AIError(Kind::offline); }
    static AIError noText() { return AIError(Kind::noText); }
    static AIError truncated() { return AIError(Kind::truncated); }
    static AIError busy() { return AIError(Kind::busy); }
    static AIError tooLarge() { return AIError(Kind::tooLarge); }

    Kind kind() const { return kind_; }
    // The detail of network, unreadable and invalidRequest; empty for every other case.
    const std::string& detailText() const { return detail_; }
    // The reason of refused, when the service gave one.
    const std::optional<std::string>& reason() const { return reason_; }
    // The status of server; 0 for every other case.
    int64_t status() const { return status_; }
    // The service's error of service; absent for every other case.
    const std::optional<AIServiceError>& serviceError() const { return service_; }

    // The user's text of this error, in the interface language (Strings::AI, Strings::AIService).
    std::string message() const;
    // Whether the service may already have counted the failed request against the quota: false only
    // when nothing was sent or nothing accepted (invalidRequest, offline, tooLarge) and for the
    // service's own refusals that count nothing.
    bool mayHaveCounted() const;

    bool operator==(const AIError& other) const {
        return kind_ == other.kind_ && detail_ == other.detail_ && reason_ == other.reason_ &&
               status_ == other.status_ && service_ == other.service_;
    }

    // "network", "unreadable" ...
    static std::string_view name(Kind kind);

  private:
    explicit AIError(Kind kind, std::string detail = {}, std::optional<std::string> reason = std::nullopt,
                     int64_t status = 0, std::optional<AIServiceError> service = std::nullopt);

    Kind kind_;
    std::string detail_;
    std::optional<std::string> reason_;
    int64_t status_;
    std::optional<AIServiceError> service_;
};

}  // namespace quorvel
