// A typed webhook address on any bytes: never more than an address or a problem; an address is https,
// names a host, reads back as itself from its own text, and turns a notice of any text into a POST to
// itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "FuzzCheck.h"
#include "QuorvelCore/Alerts/WebhookAddress.h"
#include "QuorvelCore/Measurement/NotificationSink.h"

using namespace quorvel;
using Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = Fuzz::bytes(data, size);
    const auto parsed = WebhookAddress::parse(bytes);
    const auto* address = std::get_if<WebhookAddress>(&parsed);
    if (!address)
        return 0;
    check(address->url.rfind("https://", 0) == 0, "an address that is not https");
    check(!address->host().empty(), "an address without a host");
    const auto again = WebhookAddress::parse(address->url);
    check(std::holds_alternative<WebhookAddress>(again) && std::get<WebhookAddress>(again) == *address,
          "an address that does not read back from its own text");
    const HTTPRequest request = address->request(Note{std::string(bytes), std::string(bytes)});
    check(request.url == address->url, "a notice sent somewhere else than the address");
    (void)WebhookAddress::discordEscaped(bytes);
    (void)WebhookAddress::headerValue(bytes);
    return 0;
}
