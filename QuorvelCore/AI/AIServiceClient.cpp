/*
 * Turns one request into HTTP attempts, and each answer into a reply, an exception or another
 * round. send checks the sizes, fetches a token and has request build the message; a 200 goes to
 * parse, any other status to failure. Only a warming-up result loops, with warmUp setting the
 * pause. A quota found on either path reaches onQuota before send returns or throws. The count of
 * waits is local to send, so each call starts with its full number of tries.
 */
#include "QuorvelCore/AI/AIServiceClient.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "QuorvelCore/AI/AIAnswerJSON.h"
#include "QuorvelCore/AI/AIError.h"
#include "QuorvelCore/AI/AINotConnected.h"
#include "QuorvelCore/Backups/BackupClient.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/MachineCode.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Strings/AI.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Web/HTTPTransport.h"
#include "QuorvelCore/Web/Sleeper.h"

namespace quorvel {

namespace {

// A JSON number as a whole number, the fraction cut off; nothing for any other value.
std::optional<int64_t> wholeNumber(const JSON* value) {
    if (value == nullptr || !value->is_number())
        return std::nullopt;
    // An unsigned value above the int64_t maximum is held at that maximum, since a plain
    // conversion could turn it negative.
    if (value->is_number_integer())
        return value->is_number_unsigned() &&
                       value->get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())
                   ? std::numeric_limits<int64_t>::max()
                   : value->get<int64_t>();
    // Truncation goes toward zero: 12.9 gives 12 and -12.9 gives -12.
    const double number = std::trunc(value->get<double>());
    // Casting a double outside the int64_t range is undefined. The bound 9.2e18 lies a little
    // below 2^63, about 9.223e18, so whatever passes both checks can be cast.
    if (number >= 9.2e18)
        return std::numeric_limits<int64_t>::max();
    if (number <= -9.2e18)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(number);
}

// Null stands for both a missing key and a value that is no object, so callers can chain lookups
// without checking the container first.
const JSON* member(const JSON& object, const char* key) {
    if (!object.is_object())
        return nullptr;
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// "resets_at": seconds since 1970, or an internet date and time with or without fractions.
std::optional<Instant> instant(const JSON* value) {
    if (value == nullptr)
        return std::nullopt;
    if (value->is_number()) {
        const double seconds = value->get<double>();
        // The bound keeps the product below at 1e17 milliseconds or less, well inside what llround
        // can return.
        if (!std::isfinite(seconds) || std::abs(seconds) > 1e14)
            return std::nullopt;
        // Rounded to the nearest millisecond: 1700000000.25 becomes 1700000000250.
        return Instant(std::chrono::milliseconds(std::llround(seconds * 1000)));
    }
    if (value->is_string())
        return parseISO8601(value->get<std::string>());
    return std::nullopt;
}

// Unlike aiAnswerObject this does not throw: an error body may be anything, such as an HTML page,
// and the status must still be mapped. The null JSON returned instead makes every member lookup
// come back empty.
JSON parsedObject(std::string_view body) {
    try {
        JSON json = parseJSON(body);
        return json.is_object() ? json : JSON();
    } catch (const JSONError&) {
        return JSON();
    }
}

bool isOffline(TransportError::Code code) {
    return code == TransportError::Code::notConnectedToInternet ||
           code == TransportError::Code::internationalRoamingOff ||
           code == TransportError::Code::dataNotAllowed;
}

}  // namespace

AIServiceClient::AIServiceClient(TokenSource token, std::optional<std::string> machine,
                                 std::shared_ptr<HTTPTransport> transport, std::shared_ptr<Sleeper> sleeper,
                                 std::string version, std::string userAgent,
                                 std::function<void(const AIQuota&)> onQuota,
                                 std::function<void(double)> onWait)
    : token_(std::move(token)),
      machine_(std::move(machine)),
      transport_(std::move(transport)),
      sleeper_(std::move(sleeper)),
      version_(std::move(version)),
      userAgent_(std::move(userAgent)),
      onQuota_(std::move(onQuota)),
      onWait_(std::move(onWait)) {}

std::string AIServiceClient::endpoint() {
    return "https://" + BackupClient::host() + std::string(path);
}

void AIServiceClient::checkConnected() const {
    // An empty std::function would throw when called, so token_ itself is tested before it is
    // asked.
    if (!token_ || !token_())
        throw AINotConnected(AINotConnected::Kind::noToken);
    if (!machine_ || !MachineCode::isWellFormed(*machine_))
        throw AINotConnected(AINotConnected::Kind::noMachineCode);
}

AIReply AIServiceClient::send(const AIRequest& request) {
    // The limits are inclusive: a system prompt of 40000 scalars passes, 40001 does not. Prompts
    // are measured in scalars, so "é" counts once though it takes two bytes, while the schema is
    // measured in bytes. Checking before the loop means an oversized request never asks for a
    // token.
    if (scalarCount(request.system) > maxSystem || scalarCount(request.user) > maxUser ||
        static_cast<int64_t>(request.schema.size()) > maxSchema || request.maxTokens > maxTokens)
        throw AIError::tooLarge();
    int64_t waits = 0;
    while (true) {
        // Fetched inside the loop because a token may be replaced or removed during a warm-up
        // wait.
        const std::optional<std::string> bearer = token_ ? token_() : std::nullopt;
        if (!bearer)
            throw AINotConnected(AINotConnected::Kind::noToken);
        HTTPResponse response;
        {
            // `this->` is needed because the parameter `request` hides the method of that name.
            // The enclosing block drops the built message, with its copy of the prompts, before
            // any wait.
            const HTTPRequest built = this->request(request, *bearer);
            try {
                response = transport_->send(built);
            } catch (const TransportError& error) {
                if (error.code() == TransportError::Code::cancelled)
                    throw;
                if (isOffline(error.code()))
                    throw AIError::offline();
                throw AIError::network(Strings::Errors::plain(error));
            }
        }
        if (response.status == 200) {
            // parse may throw on an unusable answer; onQuota is then not called, even if the body
            // named a quota.
            AIReply reply = parse(response.body);
            if (reply.quota && onQuota_)
                onQuota_(*reply.quota);
            return reply;
        }
        AIServiceError mapped = failure(response);
        if (mapped.kind() == AIServiceError::Kind::quotaSpent) {
            if (onQuota_)
                onQuota_(*mapped.quota());
            throw AIError::service(std::move(mapped));
        }
        // With warmUpWaits at 2, the first and second warming answers lead to a wait and the third
        // is thrown, so at most three requests go out.
        if (mapped.kind() != AIServiceError::Kind::warmingUp || waits >= warmUpWaits)
            throw AIError::service(std::move(mapped));
        const double wait = warmUp(response);
        // Told before sleeping, so the listener can show the wait while it lasts.
        if (onWait_)
            onWait_(wait);
        sleeper_->sleep(wait);
        ++waits;
    }
}

HTTPRequest AIServiceClient::request(const AIRequest& request, std::string_view token) const {
    JSON schema;
    try {
        // Parsed so that the schema travels as a nested object in the body, not as a quoted
        // string. A broken schema is reported ahead of a missing machine code.
        schema = parseJSON(request.schema);
    } catch (const JSONError&) {
        throw AIError::invalidRequest(Strings::AI::unreadableSchema());
    }
    if (!schema.is_object())
        throw AIError::invalidRequest(Strings::AI::unreadableSchema());
    // Repeated from checkConnected, because send does not call that method.
    if (!machine_ || !MachineCode::isWellFormed(*machine_))
        throw AINotConnected(AINotConnected::Kind::noMachineCode);
    JSON body = JSON::object();
    body["machine"] = *machine_;
    body["max_tokens"] = request.maxTokens;
    body["schema"] = std::move(schema);
    body["system"] = request.system;
    body["user"] = request.user;
    body["version"] = version_;
    return HTTPRequest{endpoint(),
                       "POST",
                       {{"content-type", "application/json"},
                        {"user-agent", userAgent_},
                        {"authorization", "Bearer " + std::string(token)}},
                       writeJSON(body, JSONStyle::sortedKeys())};
}

AIReply AIServiceClient::parse(std::string_view body) {
    const JSON json = aiAnswerObject(body);
    const JSON* text = member(json, "text");
    // An empty text counts as no text, so a reply that leaves here always has something in it.
    if (text == nullptr || !text->is_string() || text->get_ref<const std::string&>().empty())
        throw AIError::noText();
    AIReply reply;
    reply.text = text->get<std::string>();
    const JSON* usage = member(json, "usage");
    // Missing or misshapen usage falls back to an empty object, and each count then becomes 0:
    // token counts are no reason to lose a good answer.
    const JSON counts = usage != nullptr && usage->is_object() ? *usage : JSON::object();
    reply.usage.input = wholeNumber(member(counts, "input")).value_or(0);
    reply.usage.output = wholeNumber(member(counts, "output")).value_or(0);
    reply.usage.cacheWrite = wholeNumber(member(counts, "cache_write")).value_or(0);
    reply.usage.cacheRead = wholeNumber(member(counts, "cache_read")).value_or(0);
    // Without a numeric "remaining" the reply carries no quota at all, and a lone "resets_at" is
    // ignored.
    if (std::optional<int64_t> remaining = wholeNumber(member(json, "remaining"))) {
        AIQuota quota;
        quota.remaining = *remaining;
        quota.resetsAt = instant(member(json, "resets_at"));
        reply.quota = quota;
    }
    reply.servedByFallback = false;
    return reply;
}

AIServiceError AIServiceClient::failure(const HTTPResponse& response) {
    const JSON json = parsedObject(response.body);
    const JSON* error = member(json, "error");
    const std::string name =
        error != nullptr && error->is_string() ? error->get<std::string>() : std::string();
    // The status decides first; the error name only splits 422, 429 and 502. With an unreadable
    // body the name is empty and the general result for that status applies.
    switch (response.status) {
        case 400:
            return AIServiceError::badRequest();
        case 422:
            return name == "refused" ? AIServiceError::refused() : AIServiceError::server(422);
        case 429:
            if (name == "quota") {
                AIQuota quota;
                // A spent quota without a number reads as 0 left.
                quota.remaining = wholeNumber(member(json, "remaining")).value_or(0);
                quota.resetsAt = instant(member(json, "resets_at"));
                return AIServiceError::quotaSpent(quota);
            }
            return name == "warming_up" ? AIServiceError::warmingUp() : AIServiceError::tooManyRequests();
        case 500:
            return AIServiceError::upstream();
        case 502:
            return name == "truncated" ? AIServiceError::truncated() : AIServiceError::upstream();
        case 503:
            return AIServiceError::busy();
        default:
            return AIServiceError::server(response.status);
    }
}

double AIServiceClient::warmUp(const HTTPResponse& response) {
    const JSON json = parsedObject(response.body);
    // Used when neither the body nor the header gives a usable number.
    double wait = 30;
    // The body wins over the header, which is consulted only when "retry_after" is missing or not
    // a number.
    if (const JSON* retry = member(json, "retry_after"); retry != nullptr && retry->is_number()) {
        wait = retry->get<double>();
    } else if (auto header = response.headers.find("retry-after"); header != response.headers.end()) {
        const std::string& text = header->second;
        double number = 0;
        const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), number);
        // The whole header must be a number: "12" gives 12, while "12s" or a date keeps the 30
        // seconds.
        if (problem == std::errc() && end == text.data() + text.size() && std::isfinite(number))
            wait = number;
    }
    // Clamped last, whatever the source: 0.2 becomes 1 and 600 becomes 130.
    if (wait < 1)
        wait = 1;
    if (wait > longestWarmUp)
        wait = longestWarmUp;
    return wait;
}

}  // namespace quorvel
