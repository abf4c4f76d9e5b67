/*
 * Checks how a failed transfer is named and printed. The first test feeds curl results, with the
 * system errno beside them, through CurlErrors::code and compares the transport code that comes
 * out. The second fixes the number and the text a TransportError carries for such a code, and what
 * makes two errors equal.
 */
#include "QuorvelCore/Web/CurlErrors.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

using namespace quorvel;
using Code = TransportError::Code;

namespace {

TEST(CurlErrors, MapCurlResultsOntoTransportCodes) {
    struct Case {
        CURLcode curl;
        // Decides between codes when curl's own result is too coarse: CURLE_COULDNT_CONNECT gives
        // cannotConnectToHost with ECONNREFUSED but notConnectedToInternet with ENETUNREACH. It is
        // 0 where a case has no system error to offer.
        long osErrno;
        Code expected;
    };
    // curl reports CURLE_WRITE_ERROR when the write callback refuses data, and the mapping reads
    // that as a body over the size limit, the same as CURLE_FILESIZE_EXCEEDED.
    const Case cases[] = {
        {CURLE_ABORTED_BY_CALLBACK, 0, Code::cancelled},
        {CURLE_OPERATION_TIMEDOUT, 0, Code::timedOut},
        {CURLE_COULDNT_RESOLVE_HOST, 0, Code::cannotFindHost},
        {CURLE_COULDNT_RESOLVE_PROXY, 0, Code::dnsLookupFailed},
        {CURLE_COULDNT_CONNECT, ECONNREFUSED, Code::cannotConnectToHost},
        {CURLE_COULDNT_CONNECT, EHOSTUNREACH, Code::cannotConnectToHost},
        {CURLE_COULDNT_CONNECT, 0, Code::cannotConnectToHost},
        // No route to any network: the machine is offline.
        {CURLE_COULDNT_CONNECT, ENETUNREACH, Code::notConnectedToInternet},
        {CURLE_COULDNT_CONNECT, ENETDOWN, Code::notConnectedToInternet},
        {CURLE_RECV_ERROR, ECONNRESET, Code::networkConnectionLost},
        {CURLE_SEND_ERROR, 0, Code::networkConnectionLost},
        {CURLE_GOT_NOTHING, 0, Code::networkConnectionLost},
        {CURLE_PARTIAL_FILE, 0, Code::networkConnectionLost},
        {CURLE_HTTP2_STREAM, 0, Code::networkConnectionLost},
        {CURLE_WEIRD_SERVER_REPLY, 0, Code::badServerResponse},
        {CURLE_TOO_MANY_REDIRECTS, 0, Code::httpTooManyRedirects},
        {CURLE_UNSUPPORTED_PROTOCOL, 0, Code::unsupportedURL},
        {CURLE_URL_MALFORMAT, 0, Code::badURL},
        {CURLE_BAD_CONTENT_ENCODING, 0, Code::cannotDecodeContentData},
        {CURLE_WRITE_ERROR, 0, Code::dataLengthExceedsMaximum},
        {CURLE_FILESIZE_EXCEEDED, 0, Code::dataLengthExceedsMaximum},
        {CURLE_PEER_FAILED_VERIFICATION, 0, Code::serverCertificateUntrusted},
        {CURLE_SSL_CONNECT_ERROR, 0, Code::secureConnectionFailed},
        {CURLE_SSL_CACERT_BADFILE, 0, Code::secureConnectionFailed},
        {CURLE_SSL_CLIENTCERT, 0, Code::clientCertificateRequired},
        {CURLE_OUT_OF_MEMORY, 0, Code::unknown},
        {CURLE_FAILED_INIT, 0, Code::unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CurlErrors::code(c.curl, c.osErrno), c.expected)
            << curl_easy_strerror(c.curl) << ", errno " << c.osErrno;
    }
}

TEST(TransportError, CarriesTheURLLoadingNumbersTheErrorTextsPrint) {
    struct Case {
        Code code;
        int32_t number;
    };
    const Case cases[] = {
        {Code::cancelled, -999},
        {Code::timedOut, -1001},
        {Code::cannotFindHost, -1003},
        {Code::cannotConnectToHost, -1004},
        {Code::networkConnectionLost, -1005},
        {Code::dnsLookupFailed, -1006},
        {Code::notConnectedToInternet, -1009},
        {Code::badServerResponse, -1011},
        {Code::internationalRoamingOff, -1018},
        {Code::dataNotAllowed, -1020},
        {Code::secureConnectionFailed, -1200},
        {Code::clientCertificateRejected, -1205},
        {Code::clientCertificateRequired, -1206},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TransportError(c.code).number(), c.number) << c.code;

    // The text is put together from the number, the code's description and, after a colon, the
    // reason given here.
    TransportError error(Code::timedOut, "Timeout was reached (host apps.apple.com)");
    EXPECT_EQ(std::string(error.what()),
              "transport error -1001 (timed out): Timeout was reached (host apps.apple.com)");
    // Equality looks at the code and leaves the reason out, so callers can compare errors without
    // knowing curl's wording.
    EXPECT_EQ(error, TransportError(Code::timedOut, "another reason"));
    EXPECT_FALSE(error == TransportError(Code::cannotFindHost));
}

}  // namespace
