/*
 * Turns each operation of the alert e-mail relay into one POST and reads the answer back into a
 * plain value. Each operation supplies only its path and a function that builds its body; the
 * shared exchange checks the machine code and token, sends the request, and notes the local time
 * once the answer is in. A status of 200 yields the decoded object, from which the operation picks
 * its own fields, while any other status goes to one table that maps status and error word to a
 * failure kind. Instants in an answer are moved onto the local clock, so callers can compare them
 * with their own time. The field readers treat a missing member and one of the wrong type alike,
 * as absent.
 */
#include "QuorvelCore/Alerts/AlertEmailClient.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "QuorvelCore/Backups/BackupClient.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/MachineCode.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/Version.h"
#include "QuorvelCore/Secrets/ServiceToken.h"
#include "QuorvelCore/Web/HTTPTransport.h"

namespace quorvel {

// What a status 200 leaves behind: the decoded object and both clocks at the moment it was read.
// serverNow is empty when the body has no numeric "now"; instants are then taken as they stand.
struct AlertEmailClient::Answer {
    JSON object;
    std::optional<double> serverNow;
    Instant localNow;
};

namespace {

using Kind = AlertEmailError::Kind;

// The furthest ahead a time from the relay may lie: its own fallbacks hold off for at most a day (a
// day's quota, the next UTC midnight). A number too large for the clock would otherwise wrap round
// into the past and lift the hold-off it stands for.
constexpr double furthestAhead = 86400;
// The furthest back an instant without the relay's clock is read, seconds before 1970: far past any
// use, well inside the clock's range.
constexpr double furthestBack = 1e12;

// The clamp must come before the rounding, since converting a double beyond the integer's range
// has no defined result. 0.25 becomes 250 ms, and 200000 seconds become 86400.
Instant plusSeconds(Instant instant, double seconds) {
    const double kept = std::clamp(seconds, -furthestAhead, furthestAhead);
    return instant + std::chrono::milliseconds(std::llround(kept * 1000));
}

// Takes the relay's number as local time without correction. Only the future is held to a day from
// localNow; a past instant stays as given down to furthestBack, so something long expired still
// reads as expired. The comparison is made in doubles, before anything is converted to the clock's
// integers.
Instant fromEpochSeconds(double seconds, Instant localNow) {
    const Instant latest = plusSeconds(localNow, furthestAhead);
    const double latestSeconds = std::chrono::duration<double>(latest.time_since_epoch()).count();
    if (seconds >= latestSeconds)
        return latest;
    const double kept = std::max(seconds, -furthestBack);
    return Instant(std::chrono::milliseconds(std::llround(kept * 1000)));
}

// The pointer leads into the object itself, so it must not outlive it. Anything that is not an
// object answers null, which lets the readers below work on the null value of a body that failed
// to parse.
const JSON* member(const JSON& object, const char* key) {
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// A number written as a string, such as "60", counts as absent; nothing is converted.
std::optional<double> number(const JSON& object, const char* key) {
    const JSON* value = member(object, key);
    if (!value || !value->is_number())
        return std::nullopt;
    const double read = value->get<double>();
    return std::isfinite(read) ? std::optional<double>(read) : std::nullopt;
}

// A count: a fraction is dropped.
std::optional<int64_t> whole(const JSON& object, const char* key) {
    const JSON* value = member(object, key);
    if (!value || !value->is_number())
        return std::nullopt;
    if (value->is_number_integer())
        return value->get<int64_t>();
    // The bound lies just below the largest int64_t, about 9.22e18, so the cast below stays
    // defined. 4.9 gives 4 and -2.7 gives -2.
    const double read = value->get<double>();
    if (!std::isfinite(read) || std::fabs(read) > 9.0e18)
        return std::nullopt;
    return static_cast<int64_t>(std::trunc(read));
}

std::optional<std::string> text(const JSON& object, const char* key) {
    const JSON* value = member(object, key);
    if (!value || !value->is_string())
        return std::nullopt;
    return value->get<std::string>();
}

// An instant of the relay's clock moved onto the local clock when the answer gave the relay's "now".
std::optional<Instant> corrected(const JSON& object, const char* key, std::optional<double> serverNow,
                                 Instant localNow) {
    const std::optional<double> value = number(object, key);
    if (!value)
        return std::nullopt;
    // Only the distance between the two relay times counts, so a wrong local clock does no harm.
    // With "now" 1000, a value of 1600 and a local clock at 1300, the result is 1900, still 600
    // seconds ahead.
    if (serverNow)
        return plusSeconds(localNow, *value - *serverNow);
    return fromEpochSeconds(*value, localNow);
}

// Matches the exact English abbreviation, capitals included, and answers 1 for "Jan" up to 12 for
// "Dec".
std::optional<int> monthOf(std::string_view name) {
    static constexpr std::string_view months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int i = 0; i < 12; ++i) {
        if (months[i] == name)
            return i + 1;
    }
    return std::nullopt;
}

// Reads exactly count digits or nothing: a sign, a blank or a text that ends too early gives no
// value. The date fields need at most four digits, so the sum cannot overflow.
std::optional<int64_t> digitsAt(std::string_view text, size_t at, size_t count) {
    if (at + count > text.size())
        return std::nullopt;
    int64_t value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// "EEE, dd MMM yyyy HH:mm:ss GMT", as HTTP writes dates.
std::optional<Instant> httpDate(std::string_view date) {
    // The length is tested first, which keeps the fixed positions after it inside the text. The
    // name of the weekday is not looked at.
    if (date.size() != 29 || date[3] != ',' || date[4] != ' ' || date[7] != ' ' || date[11] != ' ' ||
        date[16] != ' ' || date[19] != ':' || date[22] != ':' || date.substr(25) != " GMT")
        return std::nullopt;
    const auto day = digitsAt(date, 5, 2);
    const auto month = monthOf(date.substr(8, 3));
    const auto year = digitsAt(date, 12, 4);
    const auto hour = digitsAt(date, 17, 2);
    const auto minute = digitsAt(date, 20, 2);
    const auto second = digitsAt(date, 23, 2);
    // Second 60 is let through because a leap second is written that way.
    if (!day || !month || !year || !hour || !minute || !second || *day < 1 || *day > 31 || *hour > 23 ||
        *minute > 59 || *second > 60)
        return std::nullopt;
    return Calendar::utc().instant(CivilTime{*year, *month, *day, *hour, *minute, *second, 0});
}

std::string trimmedBlanks(std::string_view text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && (text[first] == ' ' || text[first] == '\t'))
        ++first;
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t'))
        --last;
    return std::string(text.substr(first, last - first));
}

std::optional<std::string> header(const HTTPResponse& response, const char* name) {
    const auto found = response.headers.find(name);
    if (found == response.headers.end())
        return std::nullopt;
    return trimmedBlanks(found->second);
}

// How long the relay asks to wait: its "retry_after", else the "retry-after" header (seconds or an
// HTTP date against the answer's "date"), at most an hour.
std::optional<Instant> waitingTime(const HTTPResponse& response, const JSON& object, Instant localNow) {
    // This member wins over the header and is bounded only by the day in plusSeconds; the hour's
    // limit applies to the header alone. Zero or a negative number falls through to the header.
    if (const std::optional<double> retry = number(object, "retry_after"); retry && *retry > 0)
        return plusSeconds(localNow, *retry);
    const std::optional<std::string> retryHeader = header(response, "retry-after");
    if (!retryHeader || retryHeader->empty())
        return std::nullopt;
    std::optional<double> seconds;
    double parsed = 0;
    const char* first = retryHeader->data();
    const char* last = first + retryHeader->size();
    const auto [end, problem] = std::from_chars(first, last, parsed);
    // The whole header must be a number. An HTTP date stops the parse at its first letter and goes
    // to the other branch.
    if (problem == std::errc() && end == last) {
        seconds = parsed;
    } else {
        // Both dates come from the same answer, so their difference is free of the local clock's
        // error: a retry at 10:02:00 against a date of 10:00:30 is 90 seconds. Without a readable
        // "date" there is no wait at all.
        const std::optional<Instant> until = httpDate(*retryHeader);
        const std::optional<std::string> dateHeader = header(response, "date");
        const std::optional<Instant> date = dateHeader ? httpDate(*dateHeader) : std::nullopt;
        if (until && date)
            seconds = std::chrono::duration<double>(*until - *date).count();
    }
    // from_chars also accepts "inf" and "nan", which is why both are turned away here; the negated
    // comparison is true for NaN too.
    if (!seconds || !(*seconds > 0) || !std::isfinite(*seconds))
        return std::nullopt;
    return plusSeconds(localNow, std::min(*seconds, 3600.0));
}

// Separates having no usable connection from a request that failed on the way. The codes not
// listed here end up as a network failure in post.
bool isOffline(TransportError::Code code) {
    return code == TransportError::Code::networkConnectionLost ||
           code == TransportError::Code::notConnectedToInternet ||
           code == TransportError::Code::internationalRoamingOff ||
           code == TransportError::Code::dataNotAllowed;
}

// Returns a null value for a body that is not JSON as well as for valid JSON of another type, such
// as an array. Callers tell the cases apart from a real answer with is_object().
JSON objectOf(std::string_view body) {
    try {
        JSON json = parseJSON(body);
        if (json.is_object())
            return json;
    } catch (const JSONError&) {
    } catch (const JSON::exception&) {
    }
    return JSON();
}

}  // namespace

std::string AlertEmailClient::base() {
    return "https://" + BackupClient::host() + "/v1/alert-email/";
}

// The token is fetched anew through the function each time an operation asks, so a token stored or
// replaced later takes effect without building a new client. The values follow the order of the
// struct's fields; "now", the last one, keeps its default.
AlertEmailClient AlertEmailClient::live(std::optional<std::string> machine,
                                        std::shared_ptr<HTTPTransport> transport) {
    return AlertEmailClient{[] { return serviceToken(); }, std::move(machine), std::move(transport),
                            Quorvel::version, Quorvel::userAgent()};
}

Instant AlertEmailClient::nextUTCMidnight(Instant after) {
    try {
        const Calendar utc = Calendar::utc();
        const CivilTime civil = utc.civil(after);
        // Adds one to the day without looking at the month's length, so 31 January asks for day 32
        // and relies on the calendar to carry it into February.
        return utc.instant(CivilTime{civil.year, civil.month, civil.day + 1, 0, 0, 0, 0});
    } catch (const Error&) {
        // A full day ahead is not midnight, but it still gives callers an instant in the future to
        // hold off until.
        return after + std::chrono::seconds(86400);
    }
}

bool AlertEmailClient::hasToken() const {
    const std::optional<std::string> bearer = token ? token() : std::nullopt;
    return bearer && !bearer->empty();
}

AlertEmailClient::Result<AlertEmailClient::Answer> AlertEmailClient::post(
    std::string_view path, const std::function<JSON(const std::string& machine)>& body) const {
    // A missing or malformed machine code ends the call before the token is asked for, and a
    // missing token ends it before anything is sent. Both share the kind that an unnamed 400 from
    // the relay gets.
    if (!machine || !MachineCode::isWellFormed(*machine))
        return AlertEmailError::of(Kind::badRequest);
    const std::optional<std::string> bearer = token ? token() : std::nullopt;
    if (!bearer || bearer->empty())
        return AlertEmailError::of(Kind::badRequest);
    HTTPResponse response;
    // Building and writing the body belongs inside the try as well, so that a JSONError raised
    // there comes back as a network failure instead of escaping.
    try {
        HTTPRequest request{base() + std::string(path),
                            "POST",
                            {{"content-type", "application/json"},
                             {"accept", "application/json"},
                             {"user-agent", userAgent},
                             {"authorization", "Bearer " + *bearer}},
                            writeJSON(body(*machine), JSONStyle::sortedKeys())};
        response = transport->send(request);
    } catch (const TransportError& error) {
        // Cancellation is not a result of the exchange: it is passed on as the exception it
        // arrived as, through every operation, so a caller that cancels must be ready to catch it.
        if (error.code() == TransportError::Code::cancelled)
            throw;
        return AlertEmailError::of(isOffline(error.code()) ? Kind::offline : Kind::network);
    } catch (const JSONError&) {
        return AlertEmailError::of(Kind::network);
    }
    // Read after the answer has arrived, so waits count from then and not from the start of a
    // request that may have taken seconds.
    const Instant localNow = now();
    JSON object = objectOf(response.body);
    const std::optional<double> serverNow = number(object, "now");
    // The status is judged before the body: an error page that is not JSON still yields the
    // failure of its status, with an empty object in place of the unreadable one.
    if (response.status != 200)
        return failure(response, object.is_object() ? object : JSON::object(), localNow);
    if (!object.is_object())
        return AlertEmailError::of(Kind::unreadable);
    return Answer{std::move(object), serverNow, localNow};
}

AlertEmailClient::Result<AlertEmailClient::CodeSent> AlertEmailClient::start(std::string_view address) const {
    Result<Answer> answer = post("start", [&](const std::string& code) {
        JSON body = JSON::object();
        body["address"] = std::string(address);
        body["machine"] = code;
        body["version"] = version;
        return body;
    });
    if (auto* error = std::get_if<AlertEmailError>(&answer))
        return *error;
    const Answer& read = std::get<Answer>(answer);
    const std::optional<Instant> expiresAt =
        corrected(read.object, "expires_at", read.serverNow, read.localNow);
    // An absent status compares unequal to the text, so it is refused like a wrong one. The expiry
    // is required, whereas a missing count of tries falls back to 5.
    if (text(read.object, "status") != "code_sent" || !expiresAt)
        return AlertEmailError::of(Kind::unreadable);
    return CodeSent{*expiresAt, whole(read.object, "tries").value_or(5)};
}

std::optional<AlertEmailError> AlertEmailClient::verify(std::string_view code) const {
    Result<Answer> answer = post("verify", [&](const std::string& machineCode) {
        JSON body = JSON::object();
        body["code"] = std::string(code);
        body["machine"] = machineCode;
        return body;
    });
    if (auto* error = std::get_if<AlertEmailError>(&answer))
        return *error;
    if (text(std::get<Answer>(answer).object, "status") != "verified")
        return AlertEmailError::of(Kind::unreadable);
    return std::nullopt;
}

AlertEmailClient::Result<AlertEmailClient::Sent> AlertEmailClient::send(const AlertEmail& alert,
                                                                        std::string_view address) const {
    Result<Answer> answer = post("send", [&](const std::string& code) {
        JSON body = JSON::object();
        body["address"] = std::string(address);
        body["alert"] = alert.object();
        body["machine"] = code;
        body["version"] = version;
        return body;
    });
    if (auto* error = std::get_if<AlertEmailError>(&answer))
        return *error;
    const Answer& read = std::get<Answer>(answer);
    const std::optional<std::string> status = text(read.object, "status");
    // A duplicate counts as success, so a caller that repeats an alert gets no error and can tell
    // from the flag.
    if (status != "sent" && status != "duplicate")
        return AlertEmailError::of(Kind::unreadable);
    return Sent{status == "duplicate", whole(read.object, "sends_left").value_or(0)};
}

std::optional<AlertEmailError> AlertEmailClient::remove() const {
    Result<Answer> answer = post("remove", [&](const std::string& code) {
        JSON body = JSON::object();
        body["machine"] = code;
        body["version"] = version;
        return body;
    });
    if (auto* error = std::get_if<AlertEmailError>(&answer))
        return *error;
    if (text(std::get<Answer>(answer).object, "status") != "removed")
        return AlertEmailError::of(Kind::unreadable);
    return std::nullopt;
}

// Picks the failure by status first and by the "error" word second. An unknown word under 400, 429
// or 503 gets that status's general kind; under 403, 404, 410 or 422 it leaves the switch and
// becomes a server failure carrying the status.
AlertEmailError AlertEmailClient::failure(const HTTPResponse& response, const JSON& object,
                                          Instant localNow) {
    const std::optional<double> serverNow = number(object, "now");
    const Instant midnight = nextUTCMidnight(localNow);
    const std::optional<std::string> word = text(object, "error");
    const auto is = [&](std::string_view name) { return word && *word == name; };
    // Limits that lift at a fixed time use "resets_at" and, when it is missing or not a number,
    // the next UTC midnight by the local clock.
    const auto resets = [&] {
        return corrected(object, "resets_at", serverNow, localNow).value_or(midnight);
    };
    switch (response.status) {
        case 400:
            if (is("bad_email"))
                return AlertEmailError::of(Kind::badEmail);
            if (is("bad_alert"))
                return AlertEmailError::of(Kind::badAlert);
            return AlertEmailError::of(Kind::badRequest);
        case 403:
            if (is("not_verified"))
                return AlertEmailError::of(Kind::notVerified);
            if (is("address_mismatch"))
                return AlertEmailError::of(Kind::addressMismatch);
            break;
        case 404:
            if (is("no_code"))
                return AlertEmailError::of(Kind::noCode);
            break;
        case 410:
            if (is("code_expired"))
                return AlertEmailError::of(Kind::codeExpired);
            break;
        case 422:
            // A missing or negative count reads as 0, so the caller is never told of tries the
            // relay did not grant.
            if (is("wrong_code"))
                return AlertEmailError::wrongCode(
                    std::max<int64_t>(0, whole(object, "tries_left").value_or(0)));
            break;
        case 426:
            // The status alone decides here; "minimum" is passed on as given and may be absent.
            return AlertEmailError::updateRequired(text(object, "minimum"));
        case 429:
            // This kind and the mailbox limit must carry an instant, so each has its own fallback
            // when the relay names no wait: two minutes here, a day there.
            if (is("warming_up"))
                return AlertEmailError::warmingUp(
                    waitingTime(response, object, localNow).value_or(localNow + std::chrono::seconds(120)));
            if (is("start_limit"))
                return AlertEmailError::startLimit(resets());
            if (is("mailbox_limit"))
                return AlertEmailError::mailboxLimit(
                    waitingTime(response, object, localNow).value_or(localNow + std::chrono::seconds(86400)));
            if (is("send_limit"))
                return AlertEmailError::sendLimit(resets());
            // Here the wait stays optional: without a usable one the caller learns only that it
            // was limited.
            return AlertEmailError::rateLimited(waitingTime(response, object, localNow));
        case 503:
            if (is("email_busy"))
                return AlertEmailError::busy(resets());
            return AlertEmailError::of(Kind::unavailable);
        default:
            break;
    }
    return AlertEmailError::server(response.status);
}

}  // namespace quorvel
