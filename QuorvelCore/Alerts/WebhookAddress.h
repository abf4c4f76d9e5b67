#pragma once
// The user's chat webhook as parsed from what they typed: which of five services the address belongs
// to, and the one request each service expects for a notice. Pure functions only: sending is
// WebhookSender, keeping the address is WebhookSettings.
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "QuorvelCore/Base/DescribedError.h"
#include "QuorvelCore/Measurement/NotificationSink.h"
#include "QuorvelCore/Records/Alerts/WebhookHosts.h"
#include "QuorvelCore/Records/Alerts/WebhookProblem.h"
#include "QuorvelCore/Web/HTTPMessage.h"

namespace quorvel {

struct WebhookAddress {
    // The public hosts the services document for these addresses.
    using Hosts = WebhookHosts;

    struct Service {
        enum class Case { telegram, slack, discord, ntfy, json };

        Case which = Case::json;
        // Only for telegram: the chat named by the address's first "chat_id" item, decoded.
        std::string chatID{};

        static Service telegram(std::string chatID) { return {Case::telegram, std::move(chatID)}; }
        static Service slack() { return {Case::slack, {}}; }
        static Service discord() { return {Case::discord, {}}; }
        static Service ntfy() { return {Case::ntfy, {}}; }
        static Service json() { return {Case::json, {}}; }

        // The stable lower-case name kept in WebhookShown: "telegram", "slack", "discord", "ntfy", "json".
        std::string_view kind() const;

        bool operator==(const Service&) const = default;
    };

    using Problem = WebhookProblem;

    // The absolute address rebuilt from the parsed parts; its text is what the secret store keeps.
    std::string url{};
    Service service{};

    bool operator==(const WebhookAddress&) const = default;

    // What the user typed, trimmed of white space at both ends. Never throws.
    static std::variant<WebhookAddress, Problem> parse(std::string_view text);

    // The POST of the notice to url, with the headers and body the service expects.
    HTTPRequest request(const Note& note) const;

    // The host of url, lower-cased; "" when it names none.
    std::string host() const;

    // The 13 characters Discord's formatting gives a meaning to, always escaped.
    static const std::set<char32_t>& discordMarks();
    // Each mark, and a "-" at the start of a line (after any spaces or tabs), behind a "\".
    static std::string discordEscaped(std::string_view text);
    // The text when it is ASCII without line breaks, else one RFC 2047 encoded word of its UTF-8.
    static std::string headerValue(std::string_view text);
};

// A saved address that no longer parses, thrown by WebhookSettings::address. Its description names
// the problem only, never the address.
class WebhookAddressError : public DescribedError {
  public:
    std::string plainText() const override;

    explicit WebhookAddressError(WebhookAddress::Problem problem);
    WebhookAddress::Problem problem() const { return problem_; }

  private:
    WebhookAddress::Problem problem_;
};

std::string_view storedValue(WebhookAddress::Problem problem);

}  // namespace quorvel
