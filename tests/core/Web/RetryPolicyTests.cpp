/*
 * Pins down what RetryPolicy decides after a request from an optional status, an optional error
 * and the attempt number. A status decides by itself; an error counts only without one, and having
 * neither is handled like a passing failure. Retries share one ladder of waits, 2, 5, 15 and 60
 * for attempts 0 to 3, after which the decision is a transient failure. Sorting errors into
 * unreachable or not is a separate question that takes no attempt number.
 */
#include "QuorvelCore/Web/RetryPolicy.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Web/TransportError.h"

using namespace quorvel;
using Code = TransportError::Code;

namespace {

const RetryDecision accept = RetryDecision::accept();
const RetryDecision openCircuit = RetryDecision::openCircuit();
const RetryDecision offline = RetryDecision::offline();
const RetryDecision transient = RetryDecision::fail(FailureReason::transient);
const RetryDecision invalid = RetryDecision::fail(FailureReason::invalidResponse);
RetryDecision retry(double after) {
    return RetryDecision::retry(after);
}

}  // namespace

TEST(RetryPolicy, StatusDecidesAlone) {
    struct Case {
        int64_t status;
        int64_t attempt;
        RetryDecision expected;
    };
    // Many rows sit on the edges of a range: 199 and 600 fall just outside, and 428 and 430 show
    // that 429 stands alone. 503 at attempt 1 waits 5, at attempt 4 the ladder is used up and it
    // is transient, while 403 opens the circuit even at attempt 9.
    const Case cases[] = {
        {200, 0, accept},      {204, 0, accept},      {299, 4, accept},      {403, 0, openCircuit},
        {403, 9, openCircuit}, {429, 0, openCircuit}, {429, 3, openCircuit}, {503, 0, retry(2)},
        {503, 1, retry(5)},    {500, 2, retry(15)},   {599, 3, retry(60)},   {503, 4, transient},
        {503, 40, transient},  {100, 0, invalid},     {199, 0, invalid},     {301, 0, invalid},
        {302, 0, invalid},     {304, 0, invalid},     {400, 0, invalid},     {404, 0, invalid},
        {428, 0, invalid},     {430, 0, invalid},     {600, 0, invalid},     {0, 0, invalid},
    };
    const RetryPolicy policy;
    // Without a status this error gives offline, so a policy that let the error outweigh the
    // status would fail on every row.
    const TransportError notConnected(Code::notConnectedToInternet);
    for (const Case& c : cases) {
        EXPECT_EQ(policy.decide(c.status, nullptr, c.attempt), c.expected)
            << "status " << c.status << " attempt " << c.attempt;
        // An error beside a status changes nothing: 503 with "not connected" is still a retry.
        EXPECT_EQ(policy.decide(c.status, &notConnected, c.attempt), c.expected)
            << "status " << c.status << " attempt " << c.attempt << " with an error";
    }
}

TEST(RetryPolicy, ErrorsWithoutStatus) {
    struct Case {
        const char* name;
        std::optional<Code> code;  // none: an error that is not the transport's
        int64_t attempt;
        RetryDecision expected;
    };
    // The codes for a missing connection do not depend on the ladder: attempt 7 is still offline,
    // where a TLS failure at attempt 4 is already transient. An error of another type climbs the
    // same ladder.
    const Case cases[] = {
        {"not connected", Code::notConnectedToInternet, 0, offline},
        {"not connected, late", Code::notConnectedToInternet, 7, offline},
        {"roaming off", Code::internationalRoamingOff, 0, offline},
        {"data not allowed", Code::dataNotAllowed, 3, offline},
        {"time-out", Code::timedOut, 0, retry(2)},
        {"host not found", Code::cannotFindHost, 1, retry(5)},
        {"connection lost", Code::networkConnectionLost, 2, retry(15)},
        {"bad server response", Code::badServerResponse, 3, retry(60)},
        {"TLS failure", Code::secureConnectionFailed, 4, transient},
        {"cancelled", Code::cancelled, 0, retry(2)},
        {"another kind of error", std::nullopt, 0, retry(2)},
        {"another kind of error, late", std::nullopt, 4, transient},
    };
    const RetryPolicy policy;
    for (const Case& c : cases) {
        if (c.code) {
            const TransportError error(*c.code);
            EXPECT_EQ(policy.decide(std::nullopt, &error, c.attempt), c.expected) << c.name;
        } else {
            const std::runtime_error error("disk full");
            EXPECT_EQ(policy.decide(std::nullopt, &error, c.attempt), c.expected) << c.name;
        }
    }
}

TEST(RetryPolicy, NoStatusAndNoErrorRetriesThenFails) {
    const RetryPolicy policy;
    // Attempts 0 to 3 each have their wait in backoff and attempt 4 has none left. If the ladder
    // changes length, this bound and the attempt tested after the loop must change with it.
    for (int64_t attempt = 0; attempt < 4; ++attempt)
        EXPECT_EQ(policy.decide(std::nullopt, nullptr, attempt), retry(RetryPolicy::backoff[attempt]));
    EXPECT_EQ(policy.decide(std::nullopt, nullptr, 4), transient);
}

TEST(RetryPolicy, Unreachable) {
    struct Case {
        Code code;
        bool unreachable;
    };
    // The two codes here that decide() reads as offline count as false: they tell of the machine's
    // own connection, not of a host that fails to respond.
    const Case cases[] = {
        {Code::timedOut, true},
        {Code::cannotFindHost, true},
        {Code::cannotConnectToHost, true},
        {Code::networkConnectionLost, true},
        {Code::dnsLookupFailed, true},
        {Code::notConnectedToInternet, false},
        {Code::internationalRoamingOff, false},
        {Code::cancelled, false},
        {Code::badServerResponse, false},
        {Code::secureConnectionFailed, false},
        {Code::unknown, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RetryPolicy::unreachable(TransportError(c.code)), c.unreachable)
            << TransportError::name(c.code);
    EXPECT_FALSE(RetryPolicy::unreachable(CancellationError()));
    // The exception's type decides, not its text, so a message of "timed out" counts for nothing.
    EXPECT_FALSE(RetryPolicy::unreachable(std::runtime_error("timed out")));
}

TEST(RetryPolicy, DecisionEquality) {
    EXPECT_EQ(retry(2), retry(2));
    EXPECT_NE(retry(2), retry(5));
    EXPECT_NE(transient, invalid);
    EXPECT_NE(accept, offline);
    // A retry with no wait is still not an acceptance: the kind of decision is compared as well as
    // the delay.
    EXPECT_NE(retry(0), accept);
}
