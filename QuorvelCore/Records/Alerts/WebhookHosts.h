#pragma once
#include <string_view>

namespace quorvel {

// The hosts of the chat services a webhook address may name.
struct WebhookHosts {
    static constexpr std::string_view telegram = "api.telegram.org";
    static constexpr std::string_view slack = "hooks.slack.com";
    static constexpr std::string_view discord = "discord.com";
    static constexpr std::string_view discordFormer = "discordapp.com";
    static constexpr std::string_view ntfy = "ntfy.sh";
};

}  // namespace quorvel
