/*
 * Carries out one HTTP request over libcurl and reports a transfer that fails as a TransportError.
 * send() checks the request, sets up a Session, which owns the curl handles, and a Transfer, which
 * the callbacks fill, then drives the transfer in a loop until it ends or the task is cancelled.
 * The callbacks run inside multiPerform on the calling thread, so Transfer needs no lock. An HTTP
 * error status such as 404 is an ordinary answer here, not an exception. What requests share is
 * the loaded library and its global initialisation.
 */
#include "QuorvelCore/Web/CurlTransport.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Web/CurlErrors.h"
#include "QuorvelCore/Web/CurlLibrary.h"

namespace quorvel {

namespace {

using Code = TransportError::Code;
using namespace std::string_view_literals;

// How long one wait on the sockets may last; cancellation wakes it earlier.
constexpr int pollMilliseconds = 1000;

// The lambda catches the load failure, so call_once counts as done and the failure is remembered:
// later requests throw the same message without another attempt. call_once also makes the statics
// readable afterwards without a lock.
void initialiseCurl() {
    static std::once_flag once;
    static CURLcode result = CURLE_OK;
    static std::optional<std::string> unloaded;
    std::call_once(once, [] {
        try {
            result = CurlLibrary::get().globalInit(CURL_GLOBAL_DEFAULT);
        } catch (const std::runtime_error& error) {
            unloaded = error.what();
        }
    });
    if (unloaded)
        throw TransportError(Code::unknown, *unloaded);
    if (result != CURLE_OK)
        throw TransportError(Code::unknown, "libcurl could not be initialised");
}

// Seconds to curl's milliseconds; 0 (curl's "no limit") for a value that is not positive.
long milliseconds(double seconds) {
    // Written as a negated comparison so that NaN, which is not greater than anything, is caught
    // too.
    if (!(seconds > 0))
        return 0;
    // Rounded up because a tiny limit must not become 0, which curl does not take as a limit of
    // zero: 0.0001 s is 0.1 ms and gives 1, while 1.5 s gives 1500.
    double ms = std::ceil(seconds * 1000.0);
    return ms >= static_cast<double>(LONG_MAX) ? LONG_MAX : static_cast<long>(ms);
}

long wholeSeconds(double seconds) {
    if (!(seconds > 0))
        return 0;
    double s = std::ceil(seconds);
    return s >= static_cast<double>(LONG_MAX) ? LONG_MAX : static_cast<long>(s);
}

// name: lower-case.
bool hasHeader(const HTTPRequest& request, std::string_view name) {
    return std::any_of(request.headers.begin(), request.headers.end(),
                       [&](const auto& header) { return lowercased(header.first) == name; });
}

// A header that would break the request's framing (a line break smuggles in another header).
bool sendable(const std::string& name, const std::string& value) {
    // The sv literals carry their length, so the NUL at the end is part of the search; a plain C
    // string would stop before it.
    if (name.empty() || name.find_first_of(":\r\n\t \0"sv) != std::string::npos)
        return false;
    return value.find_first_of("\r\n\0"sv) == std::string::npos;
}

// Compares text, which works because curl passes the numeric address of the peer and not its host
// name. The ::ffff:127. form covers IPv4 loopback addresses reached through an IPv6 socket.
bool isLoopbackAddress(std::string_view ip) {
    return ip.starts_with("127.") || ip == "::1" || ip.starts_with("::ffff:127.");
}

// What one transfer collects while curl runs it; the callbacks' only state.
struct Transfer {
    CURL* easy = nullptr;
    size_t maxBodyBytes = 0;
    bool loopbackOnlyForPlainHTTP = false;
    std::map<std::string, std::string> headers;
    std::string lastHeader;
    std::string body;
    bool refusedPlainHTTP = false;
};

// curl calls this once per header line, with the line ending still on, and any return other than
// the length given ends the transfer. Content-Type: text/html is stored under content-type with
// the value text/html; the blank line that closes the headers fits no branch and is passed over.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t length = size * count;
    try {
        std::string_view line(data, length);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.remove_suffix(1);
        if (line.starts_with("HTTP/")) {
            // A new answer begins (after a redirect or a 100 Continue): only the last one counts.
            transfer.headers.clear();
            transfer.lastHeader.clear();
        } else if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            // An obsolete folded line continues the previous header's value.
            auto previous = transfer.headers.find(transfer.lastHeader);
            if (previous != transfer.headers.end()) {
                previous->second += ' ';
                previous->second += trimmed(line, " \t\r\n");
            }
        } else if (size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
            transfer.lastHeader = lowercased(trimmed(line.substr(0, colon), " \t\r\n"));
            transfer.headers[transfer.lastHeader] = std::string(trimmed(line.substr(colon + 1), " \t\r\n"));
        }
    } catch (...) {  // nothing may unwind through curl
        logUnexpected("HTTP: a header line");
        return 0;
    }
    return length;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t length = size * count;
    // Written as a subtraction so that no sum can overflow, with min keeping it from going below
    // zero. With a cap of 100 and 90 bytes held, 10 more are accepted and 11 are refused;
    // returning 0 for them makes curl end with CURLE_WRITE_ERROR.
    if (length > transfer.maxBodyBytes - std::min(transfer.maxBodyBytes, transfer.body.size()))
        return 0;
    try {
        transfer.body.append(data, length);
    } catch (...) {  // nothing may unwind through curl
        logUnexpected("HTTP: the body");
        return 0;
    }
    return length;
}

int onProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return Task::isCancelled() ? 1 : 0;
}

// Runs after each connection is made and before its request is sent, redirects included.
int onConnected(void* user, char* primaryIP, char*, int, int) {
    auto& transfer = *static_cast<Transfer*>(user);
    if (!transfer.loopbackOnlyForPlainHTTP)
        return CURL_PREREQFUNC_OK;
    char* scheme = nullptr;
    CurlLibrary::get().easyGetinfo(transfer.easy, CURLINFO_SCHEME, &scheme);
    if (scheme && lowercased(scheme) == "http" && !isLoopbackAddress(primaryIP ? primaryIP : "")) {
        transfer.refusedPlainHTTP = true;
        return CURL_PREREQFUNC_ABORT;
    }
    return CURL_PREREQFUNC_OK;
}

// The easy handle inside a multi handle of its own: the multi handle lets a cancellation wake the
// wait on the sockets at once instead of at curl's next progress call.
class Session {
  public:
    Session() : easy_(CurlLibrary::get().easyInit()), multi_(CurlLibrary::get().multiInit()) {
        if (!easy_ || !multi_)
            throw TransportError(Code::unknown, "libcurl could not start a transfer");
    }
    // The order matters: the easy handle leaves the multi handle before either is cleaned up, and
    // the header list goes last because curl uses the caller's list without copying it.
    ~Session() {
        if (added_)
            CurlLibrary::get().multiRemoveHandle(multi_, easy_);
        if (multi_)
            CurlLibrary::get().multiCleanup(multi_);
        if (easy_)
            CurlLibrary::get().easyCleanup(easy_);
        if (headers_)
            CurlLibrary::get().slistFreeAll(headers_);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    CURL* easy() const { return easy_; }
    CURLM* multi() const { return multi_; }

    // easySetopt is variadic and does not convert to the type curl expects, so T must be exactly
    // what curl reads for the option: long, curl_off_t or a pointer. That is why callers write 1L
    // and cast; a plain int where curl reads a long would be undefined behaviour.
    template <typename T>
    void set(CURLoption option, T value) {
        if (CurlLibrary::get().easySetopt(easy_, option, value) != CURLE_OK) {
            throw TransportError(Code::unknown, "libcurl refused a transfer setting");
        }
    }

    void addHeader(const std::string& line) {
        curl_slist* grown = CurlLibrary::get().slistAppend(headers_, line.c_str());
        if (!grown)
            throw TransportError(Code::unknown, "out of memory for the request headers");
        // Replaced only after the null check: a failed append leaves the old list intact, and the
        // destructor still has to free it.
        headers_ = grown;
    }
    curl_slist* headers() const { return headers_; }

    void start() {
        if (CurlLibrary::get().multiAddHandle(multi_, easy_) != CURLM_OK) {
            throw TransportError(Code::unknown, "libcurl could not start a transfer");
        }
        added_ = true;
    }

  private:
    CURL* easy_;
    CURLM* multi_;
    curl_slist* headers_ = nullptr;
    bool added_ = false;
};

// Picks the curl options by method and body: PUT with a body sets a custom method over the post
// fields, DELETE without one sets just the custom method, and an empty method counts as GET. A
// body given with HEAD is not sent.
void setMethodAndBody(Session& session, const HTTPRequest& request) {
    const std::string& method = request.method.empty() ? std::string("GET") : request.method;
    if (method == "HEAD") {
        session.set(CURLOPT_NOBODY, 1L);
        return;
    }
    if (method == "GET" && !request.body) {
        session.set(CURLOPT_HTTPGET, 1L);
        return;
    }
    if (method == "POST") {
        // Not set as a custom method, because curl repeats a custom method after a redirect, while
        // it turns a POST into a GET after a 303.
        session.set(CURLOPT_POST, 1L);
    } else {
        session.set(CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    if (method == "POST" || request.body) {
        const std::string empty;
        const std::string& body = request.body ? *request.body : empty;
        // The size is set first: COPYPOSTFIELDS then copies that many bytes, so a body holding NUL
        // bytes is sent whole and the string need not outlive this call.
        session.set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        session.set(CURLOPT_COPYPOSTFIELDS, body.c_str());
        // curl would add a form content type and an Expect of its own: send only what was asked.
        if (!hasHeader(request, "content-type"))
            session.addHeader("Content-Type:");
        if (!hasHeader(request, "expect"))
            session.addHeader("Expect:");
    }
}

}  // namespace

double CurlTransport::defaultResourceTimeout(double timeout) {
    return std::max(4 * timeout, 120.0);
}

CurlTransport::CurlTransport(double timeout, std::optional<double> resourceTimeout)
    : CurlTransport(timeout, resourceTimeout, Options{}) {}

// An explicit resource time-out of 0 is kept and means no limit; just an absent one is replaced by
// the default.
CurlTransport::CurlTransport(double timeout, std::optional<double> resourceTimeout, Options options)
    : timeout_(timeout),
      resourceTimeout_(resourceTimeout.value_or(defaultResourceTimeout(timeout))),
      options_(options) {}

HTTPResponse CurlTransport::send(const HTTPRequest& request) {
    initialiseCurl();
    if (Task::isCancelled())
        throw TransportError(Code::cancelled);
    if (request.url.find('\0') != std::string::npos)
        throw TransportError(Code::badURL);
    for (const auto& [name, value] : request.headers) {
        // The header itself stays out of the error: it may hold a token.
        if (!sendable(name, value))
            throw TransportError(Code::unknown, "a request header cannot be sent as written");
    }

    // Declared first so it outlives the handles whose callbacks write into it.
    Transfer transfer;
    Session session;
    transfer.easy = session.easy();
    transfer.maxBodyBytes = options_.maxBodyBytes;
    transfer.loopbackOnlyForPlainHTTP = options_.allowPlainHTTPForLoopback;

    const char* protocols = options_.allowPlainHTTPForLoopback ? "http,https" : "https";
    session.set(CURLOPT_URL, request.url.c_str());
    session.set(CURLOPT_PROTOCOLS_STR, protocols);
    session.set(CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    session.set(CURLOPT_FOLLOWLOCATION, 1L);
    // curl reads -1 as unlimited, so a negative setting is raised to 0, which refuses the first
    // redirect.
    session.set(CURLOPT_MAXREDIRS,
                static_cast<long>(std::clamp<int64_t>(options_.maxRedirects, 0, LONG_MAX)));
    session.set(CURLOPT_SSL_VERIFYPEER, 1L);
    session.set(CURLOPT_SSL_VERIFYHOST, 2L);
    // Every encoding this libcurl can decode is offered, and the body handed over decoded.
    session.set(CURLOPT_ACCEPT_ENCODING, "");
    session.set(CURLOPT_NOSIGNAL, 1L);
    // Headers of a proxy's answer to CONNECT stay out of onHeader, so that they are not taken for
    // the server's.
    session.set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);

    session.set(CURLOPT_CONNECTTIMEOUT_MS, milliseconds(timeout_));
    // The request time-out bounds each wait for data: slower than a byte a second for that long ends it.
    if (long seconds = wholeSeconds(timeout_); seconds > 0) {
        session.set(CURLOPT_LOW_SPEED_LIMIT, 1L);
        session.set(CURLOPT_LOW_SPEED_TIME, seconds);
    }
    session.set(CURLOPT_TIMEOUT_MS, milliseconds(resourceTimeout_));

    session.set(CURLOPT_HEADERFUNCTION, onHeader);
    session.set(CURLOPT_HEADERDATA, static_cast<void*>(&transfer));
    session.set(CURLOPT_WRITEFUNCTION, onBody);
    session.set(CURLOPT_WRITEDATA, static_cast<void*>(&transfer));
    session.set(CURLOPT_NOPROGRESS, 0L);
    session.set(CURLOPT_XFERINFOFUNCTION, onProgress);
    session.set(CURLOPT_PREREQFUNCTION, onConnected);
    session.set(CURLOPT_PREREQDATA, static_cast<void*>(&transfer));

    setMethodAndBody(session, request);
    for (const auto& [name, value] : request.headers) {
        // "Name;" is how curl sends a header with an empty value ("Name:" would remove it).
        session.addHeader(value.empty() ? name + ";" : name + ": " + value);
    }
    // Set once the list is complete. curl keeps the pointer, so the session holds the list until
    // the transfer is over.
    if (session.headers())
        session.set(CURLOPT_HTTPHEADER, session.headers());

    session.start();
    bool cancelled = false;
    {
        // If stop was requested before this line, the callback runs at once and the wakeup stays
        // pending, so the next multiPoll returns without waiting. The enclosing block ends the
        // registration while the multi handle still exists.
        std::stop_callback wake(Task::stopToken(),
                                [multi = session.multi()] { CurlLibrary::get().multiWakeup(multi); });
        for (;;) {
            int running = 0;
            if (CurlLibrary::get().multiPerform(session.multi(), &running) != CURLM_OK) {
                throw TransportError(Code::unknown, "libcurl failed while running a transfer");
            }
            // Checked before cancellation, so a transfer that finished in this pass keeps its own
            // result.
            if (running == 0)
                break;
            if (Task::isCancelled()) {
                cancelled = true;
                break;
            }
            if (CurlLibrary::get().multiPoll(session.multi(), nullptr, 0, pollMilliseconds, nullptr) !=
                CURLM_OK) {
                throw TransportError(Code::unknown, "libcurl failed while waiting on a transfer");
            }
        }
    }
    if (cancelled)
        throw TransportError(Code::cancelled);

    CURLcode result = CURLE_OK;
    int pending = 0;
    // multiPerform reports only trouble with the multi handle; how the transfer itself ended comes
    // through this queue.
    while (CURLMsg* message = CurlLibrary::get().multiInfoRead(session.multi(), &pending)) {
        if (message->msg == CURLMSG_DONE)
            result = message->data.result;
    }
    const std::string host = request.host();
    // Must come before the check of result: the refusal also ends in CURLE_ABORTED_BY_CALLBACK and
    // would otherwise be reported as cancelled.
    if (transfer.refusedPlainHTTP)
        throw TransportError(Code::unsupportedURL, "plain http to a non-loopback address");
    if (result != CURLE_OK) {
        long osErrno = 0;
        CurlLibrary::get().easyGetinfo(session.easy(), CURLINFO_OS_ERRNO, &osErrno);
        throw TransportError(CurlErrors::code(result, osErrno),
                             std::string(CurlLibrary::get().easyStrerror(result)) + " (host " + host + ")");
    }

    long status = 0;
    CurlLibrary::get().easyGetinfo(session.easy(), CURLINFO_RESPONSE_CODE, &status);
    if (status <= 0)
        throw TransportError(Code::badServerResponse, "no HTTP status (host " + host + ")");
    return HTTPResponse(status, transfer.headers, std::move(transfer.body));
}

}  // namespace quorvel
