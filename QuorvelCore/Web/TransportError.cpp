/*
 * Turns a transport failure into three kinds of text: the developer-facing message handed to
 * DescribedError, the stream form of a bare code, and the short sentence for the user. The first
 * two take their words from name(), while plainText() passes only the number to
 * Strings::Errors::network, so the reason never reaches that sentence.
 */
#include "QuorvelCore/Web/TransportError.h"

#include <fmt/format.h>

#include <ostream>

#include "QuorvelCore/Strings/Errors.h"

namespace quorvel {

namespace {

// With timedOut and the reason "example.org" this gives "transport error -1001 (timed out):
// example.org"; with an empty reason it stops after the bracket, leaving no dangling colon.
std::string describe(TransportError::Code code, std::string_view reason) {
    std::string text =
        fmt::format("transport error {} ({})", static_cast<int32_t>(code), TransportError::name(code));
    if (!reason.empty())
        text += fmt::format(": {}", reason);
    return text;
}

}  // namespace

// The base is built before code_, so the message has to come from the parameter; code() would read
// a member not yet set.
TransportError::TransportError(Code code, std::string_view reason)
    : DescribedError(describe(code, reason)), code_(code) {}

std::string_view TransportError::name(Code code) {
    // There is no default case, which lets a compiler that checks enum switches point out an
    // enumerator added without its text.
    switch (code) {
        case Code::unknown:
            return "unknown";
        case Code::cancelled:
            return "cancelled";
        case Code::badURL:
            return "bad URL";
        case Code::timedOut:
            return "timed out";
        case Code::unsupportedURL:
            return "unsupported URL";
        case Code::cannotFindHost:
            return "cannot find host";
        case Code::cannotConnectToHost:
            return "cannot connect to host";
        case Code::networkConnectionLost:
            return "network connection lost";
        case Code::dnsLookupFailed:
            return "DNS lookup failed";
        case Code::httpTooManyRedirects:
            return "too many redirects";
        case Code::notConnectedToInternet:
            return "not connected to the internet";
        case Code::badServerResponse:
            return "bad server response";
        case Code::cannotDecodeContentData:
            return "cannot decode content data";
        case Code::internationalRoamingOff:
            return "international roaming off";
        case Code::dataNotAllowed:
            return "data not allowed";
        case Code::dataLengthExceedsMaximum:
            return "answer larger than allowed";
        case Code::secureConnectionFailed:
            return "secure connection failed";
        case Code::serverCertificateHasBadDate:
            return "server certificate out of date";
        case Code::serverCertificateUntrusted:
            return "server certificate untrusted";
        case Code::serverCertificateHasUnknownRoot:
            return "server certificate of an unknown root";
        case Code::serverCertificateNotYetValid:
            return "server certificate not yet valid";
        case Code::clientCertificateRejected:
            return "client certificate rejected";
        case Code::clientCertificateRequired:
            return "client certificate required";
    }
    // Reached when an integer outside the enumeration was cast to Code: -5 prints as "-5
    // (unknown)", so the number still tells it apart from Code::unknown, "-1 (unknown)".
    return "unknown";
}

std::ostream& operator<<(std::ostream& out, TransportError::Code code) {
    return out << static_cast<int32_t>(code) << " (" << TransportError::name(code) << ")";
}

std::string TransportError::plainText() const {
    return Strings::Errors::network(number());
}

}  // namespace quorvel
