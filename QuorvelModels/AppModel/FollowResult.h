/*
 * Two nested variants carry the outcome of a follow: a cut is one case of the result and holds its
 * own variant for the reason, so a reader tests the outer value first and the inner one second.
 * Values are equal when they hold the same case with the same message, if that case has one.
 */
#pragma once
// The result of following one competitor, and why a follow was cut short.
#include <string>
#include <utility>
#include <variant>

namespace quorvel {

struct FollowCut {
    struct Offline {
        bool operator==(const Offline&) const = default;
    };
    struct SlowDown {
        bool operator==(const SlowDown&) const = default;
    };
    struct Other {
        std::string message;
        bool operator==(const Other&) const = default;
    };
    // A default-made cut holds the first case, Offline.
    std::variant<Offline, SlowDown, Other> value;
    static FollowCut offline() { return {Offline{}}; }
    static FollowCut slowDown() { return {SlowDown{}}; }
    static FollowCut other(std::string message) { return {Other{std::move(message)}}; }
    bool operator==(const FollowCut&) const = default;
};

struct FollowResult {
    struct Followed {
        bool operator==(const Followed&) const = default;
    };
    struct Skipped {
        bool operator==(const Skipped&) const = default;
    };
    struct Failed {
        std::string message;
        bool operator==(const Failed&) const = default;
    };
    // A default-made result reads as Followed, so the order of the cases matters here.
    std::variant<Followed, Skipped, Failed, FollowCut> value;
    static FollowResult followed() { return {Followed{}}; }
    static FollowResult skipped() { return {Skipped{}}; }
    static FollowResult failed(std::string message) { return {Failed{std::move(message)}}; }
    static FollowResult cut(FollowCut why) { return {std::move(why)}; }
    bool operator==(const FollowResult&) const = default;
};

}  // namespace quorvel
