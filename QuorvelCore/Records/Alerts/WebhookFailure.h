/*
 * Holds the reason a webhook delivery failed, with an HTTP status for a refusal. Values are made
 * through the named functions, which keep case and status consistent, and are read through the two
 * getters.
 */
#pragma once
#include <cstdint>

namespace quorvel {

// Why the last delivery failed.
struct WebhookFailure {
    enum class Case { refused, noAnswer, offline, unreachable, unreadable };

    static WebhookFailure refused(int64_t status) { return {Case::refused, status}; }
    static WebhookFailure noAnswer() { return {Case::noAnswer, 0}; }
    static WebhookFailure offline() { return {Case::offline, 0}; }
    static WebhookFailure unreachable() { return {Case::unreachable, 0}; }
    static WebhookFailure unreadable() { return {Case::unreadable, 0}; }

    Case which() const { return which_; }
    // The HTTP status of refused; 0 for the other cases.
    int64_t status() const { return status_; }

    // Compares the status too, so refused(404) differs from refused(500).
    bool operator==(const WebhookFailure&) const = default;

  private:
    // Private, so that no caller can pair a status with another case.
    WebhookFailure(Case which, int64_t status) : which_(which), status_(status) {}

    Case which_;
    int64_t status_;
};

}  // namespace quorvel
