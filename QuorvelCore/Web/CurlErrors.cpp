/*
 * Turns the result of a failed curl transfer into the error code callers act on. A constant table
 * pairs curl results and errno values with codes, and code() scans it from the top until a row
 * fits both. Nothing is stored between calls, so threads may call it at once. Success has no row:
 * the caller checks for CURLE_OK first, as CurlTransport::send does.
 */
#include "QuorvelCore/Web/CurlErrors.h"

#include <curl/curl.h>

#include <cerrno>

namespace quorvel::CurlErrors {

namespace {

using Code = TransportError::Code;

// Matches a row whatever the errno.
constexpr long anyErrno = -1;

// One rule of the table: a curl result, the errno it applies to, and what the pair is reported as.
// A result that should read differently for some errno takes several rows.
struct Row {
    CURLcode curl;
    // Real errno values are positive and 0 stands for none, so anyErrno (-1) cannot be mistaken
    // for either.
    long osErrno;
    Code code;
};

// The first matching row wins, so rows for one errno come before the row for any.
constexpr Row table[] = {
    {CURLE_UNSUPPORTED_PROTOCOL, anyErrno, Code::unsupportedURL},  // also a plain-http redirect
    {CURLE_NOT_BUILT_IN, anyErrno, Code::unsupportedURL},
    {CURLE_URL_MALFORMAT, anyErrno, Code::badURL},
    {CURLE_COULDNT_RESOLVE_PROXY, anyErrno, Code::dnsLookupFailed},
    {CURLE_COULDNT_RESOLVE_HOST, anyErrno, Code::cannotFindHost},
    // No route to any network at all is the machine being offline, not the host refusing.
    {CURLE_COULDNT_CONNECT, ENETUNREACH, Code::notConnectedToInternet},
    {CURLE_COULDNT_CONNECT, ENETDOWN, Code::notConnectedToInternet},
    {CURLE_COULDNT_CONNECT, anyErrno, Code::cannotConnectToHost},
    {CURLE_INTERFACE_FAILED, anyErrno, Code::cannotConnectToHost},
    {CURLE_NO_CONNECTION_AVAILABLE, anyErrno, Code::cannotConnectToHost},
    {CURLE_QUIC_CONNECT_ERROR, anyErrno, Code::cannotConnectToHost},
    {CURLE_PROXY, anyErrno, Code::cannotConnectToHost},
    {CURLE_OPERATION_TIMEDOUT, anyErrno, Code::timedOut},
    {CURLE_WEIRD_SERVER_REPLY, anyErrno, Code::badServerResponse},
    {CURLE_HTTP_RETURNED_ERROR, anyErrno, Code::badServerResponse},
    {CURLE_GOT_NOTHING, anyErrno, Code::networkConnectionLost},
    {CURLE_PARTIAL_FILE, anyErrno, Code::networkConnectionLost},
    {CURLE_SEND_ERROR, anyErrno, Code::networkConnectionLost},
    {CURLE_RECV_ERROR, anyErrno, Code::networkConnectionLost},
    {CURLE_UPLOAD_FAILED, anyErrno, Code::networkConnectionLost},
    {CURLE_HTTP2, anyErrno, Code::networkConnectionLost},
    {CURLE_HTTP2_STREAM, anyErrno, Code::networkConnectionLost},
    {CURLE_HTTP3, anyErrno, Code::networkConnectionLost},
    {CURLE_TOO_MANY_REDIRECTS, anyErrno, Code::httpTooManyRedirects},
    // The progress callback stops a transfer only for a cancelled task.
    {CURLE_ABORTED_BY_CALLBACK, anyErrno, Code::cancelled},
    {CURLE_BAD_CONTENT_ENCODING, anyErrno, Code::cannotDecodeContentData},
    // The body writer refuses bytes only past the size cap.
    {CURLE_WRITE_ERROR, anyErrno, Code::dataLengthExceedsMaximum},
    {CURLE_FILESIZE_EXCEEDED, anyErrno, Code::dataLengthExceedsMaximum},
    {CURLE_PEER_FAILED_VERIFICATION, anyErrno, Code::serverCertificateUntrusted},
    {CURLE_SSL_ISSUER_ERROR, anyErrno, Code::serverCertificateUntrusted},
    {CURLE_SSL_PINNEDPUBKEYNOTMATCH, anyErrno, Code::serverCertificateUntrusted},
    {CURLE_SSL_INVALIDCERTSTATUS, anyErrno, Code::serverCertificateUntrusted},
    {CURLE_SSL_CLIENTCERT, anyErrno, Code::clientCertificateRequired},
    {CURLE_SSL_CONNECT_ERROR, anyErrno, Code::secureConnectionFailed},
    {CURLE_SSL_CERTPROBLEM, anyErrno, Code::secureConnectionFailed},
    {CURLE_SSL_CIPHER, anyErrno, Code::secureConnectionFailed},
    {CURLE_SSL_CACERT_BADFILE, anyErrno, Code::secureConnectionFailed},
    {CURLE_SSL_CRL_BADFILE, anyErrno, Code::secureConnectionFailed},
    {CURLE_SSL_SHUTDOWN_FAILED, anyErrno, Code::secureConnectionFailed},
    {CURLE_SSL_ENGINE_NOTFOUND, anyErrno, Code::secureConnectionFailed},
    {CURLE_SSL_ENGINE_SETFAILED, anyErrno, Code::secureConnectionFailed},
    {CURLE_SSL_ENGINE_INITFAILED, anyErrno, Code::secureConnectionFailed},
    {CURLE_USE_SSL_FAILED, anyErrno, Code::secureConnectionFailed},
};

}  // namespace

// curlCode is a plain int, so the header does not need curl's own. CURLE_COULDNT_CONNECT with
// ENETUNREACH stops at its first row and gives notConnectedToInternet; with ECONNREFUSED it passes
// the two errno rows and lands on cannotConnectToHost.
TransportError::Code code(int curlCode, long osErrno) {
    for (const Row& row : table) {
        // The wildcard is looked for in the row, not in the argument: a caller passing 0 matches
        // just the rows that accept any errno.
        if (row.curl == curlCode && (row.osErrno == anyErrno || row.osErrno == osErrno))
            return row.code;
    }
    // A curl result without a row, including one a newer libcurl may add, ends here instead of
    // being forced into a wrong category.
    return Code::unknown;
}

}  // namespace quorvel::CurlErrors
