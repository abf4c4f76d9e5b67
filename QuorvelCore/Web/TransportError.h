#pragma once
// What a transport throws when no HTTP answer came back. An answer of any status, 4xx and 5xx
// included, is a response, never this error.
//
// The numbers are the URL-loading error codes the rest of the system reasons in: the retry policy
// reads notConnectedToInternet, internationalRoamingOff and dataNotAllowed as an offline machine and
// timedOut and cannotFindHost to dnsLookupFailed as a host that cannot be reached, the fetcher reads
// cancelled as cancellation, and the short error texts print the number of codes they do not name.
//
// what() names the code and the client library's own reason; it never holds a header, a body or a URL
// (a query may carry a key), only the host.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/DescribedError.h"

namespace quorvel {

class TransportError : public DescribedError {
  public:
    std::string plainText() const override;

    enum class Code : int32_t {
        unknown = -1,
        cancelled = -999,
        badURL = -1000,
        timedOut = -1001,
        unsupportedURL = -1002,
        cannotFindHost = -1003,
        cannotConnectToHost = -1004,
        networkConnectionLost = -1005,
        dnsLookupFailed = -1006,
        httpTooManyRedirects = -1007,
        notConnectedToInternet = -1009,
        badServerResponse = -1011,
        cannotDecodeContentData = -1016,
        internationalRoamingOff = -1018,
        dataNotAllowed = -1020,
        dataLengthExceedsMaximum = -1103,
        secureConnectionFailed = -1200,
        serverCertificateHasBadDate = -1201,
        serverCertificateUntrusted = -1202,
        serverCertificateHasUnknownRoot = -1203,
        serverCertificateNotYetValid = -1204,
        clientCertificateRejected = -1205,
        clientCertificateRequired = -1206,
    };

    // reason: a developer-facing note (the client library's message, the host); never a secret.
    explicit TransportError(Code code, std::string_view reason = {});

    Code code() const { return code_; }
    // The code as its number, as the error texts print it.
    int32_t number() const { return static_cast<int32_t>(code_); }

    // The code alone: the reason takes no part.
    bool operator==(const TransportError& other) const { return code_ == other.code_; }

    // "timed out", "cannot connect to host" ...; "unknown" for a number outside the enumeration.
    static std::string_view name(Code code);

  private:
    Code code_;
};

// "-1001 (timed out)".
std::ostream& operator<<(std::ostream& out, TransportError::Code code);

}  // namespace quorvel
