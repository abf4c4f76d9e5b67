#include "QuorvelCore/Alerts/WebhookSettings.h"

#include <unicode/unistr.h>

#include <array>
#include <utility>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Decoded.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Log.h"

namespace quorvel {

namespace {

constexpr std::array<WebhookFailure::Case, 5> failureCases = {
    WebhookFailure::Case::refused, WebhookFailure::Case::noAnswer, WebhookFailure::Case::offline,
    WebhookFailure::Case::unreachable, WebhookFailure::Case::unreadable};

Instant instantMember(const JSON& text) {
    std::optional<Instant> instant = parseISO8601(text.get_ref<const std::string&>());
    if (!instant)
        throw JSONError("not an ISO 8601 instant");
    return *instant;
}

std::optional<Instant> optionalInstant(const JSON& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || found->is_null())
        return std::nullopt;
    return instantMember(*found);
}

// Invalid bytes become U+FFFD, so a damaged secret reads as an address problem, not as a crash.
std::string repairedUTF8(const std::string& bytes) {
    std::string text;
    icu::UnicodeString::fromUTF8(bytes).toUTF8String(text);
    return text;
}

}  // namespace

std::string_view storedValue(WebhookFailure::Case which) {
    switch (which) {
        case WebhookFailure::Case::refused:
            return "refused";
        case WebhookFailure::Case::noAnswer:
            return "noAnswer";
        case WebhookFailure::Case::offline:
            return "offline";
        case WebhookFailure::Case::unreachable:
            return "unreachable";
        case WebhookFailure::Case::unreadable:
            break;
    }
    return "unreadable";
}

bool WebhookStatus::failing() const {
    return failedAt && failure && (!sentAt || *failedAt > *sentAt);
}

void to_json(JSON& json, const WebhookShown& shown) {
    json = JSON::object();
    json["kind"] = shown.kind;
    json["host"] = shown.host;
}

void from_json(const JSON& json, WebhookShown& shown) {
    shown.kind = json.at("kind").get<std::string>();
    shown.host = json.at("host").get<std::string>();
}

void to_json(JSON& json, const WebhookFailure& failure) {
    JSON data = JSON::object();
    if (failure.which() == WebhookFailure::Case::refused)
        data["_0"] = failure.status();
    json = JSON::object();
    json[std::string(storedValue(failure.which()))] = std::move(data);
}

WebhookFailure webhookFailure(const JSON& json) {
    if (!json.is_object() || json.size() != 1)
        throw JSONError("a failure has exactly one member");
    const std::string& name = json.begin().key();
    const JSON& data = json.begin().value();
    if (!data.is_object())
        throw JSONError("a failure's data is an object");
    for (WebhookFailure::Case which : failureCases) {
        if (name != storedValue(which))
            continue;
        switch (which) {
            case WebhookFailure::Case::refused: {
                const JSON& status = data.at("_0");
                if (!status.is_number_integer())
                    throw JSONError("a refusal's status is a whole number");
                return WebhookFailure::refused(status.get<int64_t>());
            }
            case WebhookFailure::Case::noAnswer:
                return WebhookFailure::noAnswer();
            case WebhookFailure::Case::offline:
                return WebhookFailure::offline();
            case WebhookFailure::Case::unreachable:
                return WebhookFailure::unreachable();
            case WebhookFailure::Case::unreadable:
                return WebhookFailure::unreadable();
        }
    }
    throw JSONError("not a webhook failure");
}

void to_json(JSON& json, const WebhookStatus& status) {
    json = JSON::object();
    if (status.sentAt)
        json["sentAt"] = iso8601(*status.sentAt);
    if (status.failedAt)
        json["failedAt"] = iso8601(*status.failedAt);
    if (status.failure)
        json["failure"] = *status.failure;
}

void from_json(const JSON& json, WebhookStatus& status) {
    if (!json.is_object())
        throw JSONError("a status is an object");
    status.sentAt = optionalInstant(json, "sentAt");
    status.failedAt = optionalInstant(json, "failedAt");
    status.failure.reset();
    if (const auto found = json.find("failure"); found != json.end() && !found->is_null())
        status.failure = webhookFailure(*found);
}

std::optional<WebhookAddress> WebhookSettings::address() const {
    std::optional<std::string> data = store->get(account);
    if (!data)
        return std::nullopt;
    std::variant<WebhookAddress, WebhookAddress::Problem> parsed = WebhookAddress::parse(repairedUTF8(*data));
    if (const auto* problem = std::get_if<WebhookAddress::Problem>(&parsed))
        throw WebhookAddressError(*problem);
    return std::get<WebhookAddress>(std::move(parsed));
}

WebhookShown WebhookSettings::shownOf(const WebhookAddress& address) {
    return WebhookShown{std::string(address.service.kind()), address.host()};
}

void WebhookSettings::save(const WebhookAddress& address) const {
    const std::optional<std::string> shown = encode(shownOf(address));
    // Under the shown mark's lock, so another program's settle() never sees the new secret before its
    // mark.
    std::optional<std::optional<std::string>> replaced;
    try {
        marks->change(shownKey, [&](const std::optional<std::string>&) {
            // The secret before is only taken for putting it back: one that does not open (sealed with
            // another key, or a key that is refused) is replaced all the same, and is put back as none.
            std::optional<std::string> before;
            try {
                before = store->get(account);
            } catch (const CancellationError&) {
                throw;
            } catch (const std::exception& error) {
                logUnexpected("reading the webhook it replaces", error);
                Log::line("The webhook it replaces couldn't be read: it isn't put back if the save fails");
            }
            store->set(address.url, account);
            replaced = before;
            return shown;
        });
    } catch (const FileError&) {
        // The mark was not kept: the secret it would show goes back to what it was.
        if (replaced) {
            if (*replaced)
                store->set(**replaced, account);
            else
                store->remove(account);
        }
        throw;
    }
    if (!shown)
        marks->set(std::nullopt, shownKey);
    marks->set(std::nullopt, statusKey);
}

void WebhookSettings::remove() const {
    const std::optional<std::string> shownBefore = marks->string(shownKey);
    const std::optional<std::string> statusBefore = marks->string(statusKey);
    // Over marks that cannot be read the shown mark may still be there: the removal fails before the
    // secret goes, so that the page never shows a webhook that is not kept.
    marks->remove(shownKey);
    marks->set(std::nullopt, statusKey);
    try {
        store->remove(account);
    } catch (...) {
        // The address is still kept: the page shows it again.
        marks->set(shownBefore, shownKey);
        marks->set(statusBefore, statusKey);
        throw;
    }
}

void WebhookSettings::settle() const {
    bool settled = false;
    const bool marksMayBeLost = marks->startedAnew();
    // Marks that cannot be read say nothing of the secret: it stays until a start that reads them.
    const bool read = marks->changeIfRead(
        shownKey, [&](const std::optional<std::string>& text) -> std::optional<std::string> {
            const std::optional<std::string> data = store->get(account);
            if (!data)
                return std::nullopt;
            // A saved text that no longer parses is posted nowhere; the sender reports it.
            const auto parsed = WebhookAddress::parse(repairedUTF8(*data));
            const auto* address = std::get_if<WebhookAddress>(&parsed);
            const std::optional<WebhookShown> kept = decode<WebhookShown>(text);
            if (!kept) {
                // A mark that is there but does not read was damaged: a save or a removal writes a whole
                // mark or none. It may also have gone with a damaged file the marks were started anew
                // over. Either way the address is shown again rather than lost, and a text that does not
                // parse is kept for the sender to report. Otherwise a secret with no mark is a save or a
                // removal cut short, and goes.
                if ((text || marksMayBeLost) && address) {
                    settled = true;
                    return encode(shownOf(*address));
                }
                if (text)
                    return std::nullopt;
                store->remove(account);
                settled = true;
                return std::nullopt;
            }
            if (!address || shownOf(*address) == *kept)
                return std::nullopt;
            settled = true;
            return encode(shownOf(*address));
        });
    if (settled)
        marks->set(std::nullopt, statusKey);
    // What a start anew may have lost is shown again now: later, a secret with no mark is a save or a
    // removal cut short, however long the damaged file's copy stays.
    if (marksMayBeLost && read)
        marks->settledAnew();
}

std::optional<WebhookShown> WebhookSettings::shown() const {
    return decode<WebhookShown>(marks->string(shownKey));
}

std::optional<WebhookShown> WebhookSettings::shownOrKept() const {
    std::optional<std::string> text;
    // A body that changes nothing writes nothing: this only asks whether the marks read.
    const bool read = marks->changeIfRead(shownKey, [&](const std::optional<std::string>& mark) {
        text = mark;
        return std::optional<std::string>();
    });
    if (read)
        return decode<WebhookShown>(text);
    try {
        if (const std::optional<WebhookAddress> kept = address())
            return shownOf(*kept);
    } catch (const CancellationError&) {
        throw;
    } catch (const std::exception& error) {
        // One is kept, only it does not open: shown without its service and host, as broken.
        logUnexpected("reading the kept webhook", error);
        return WebhookShown{};
    }
    return std::nullopt;
}

WebhookStatus WebhookSettings::status() const {
    return decode<WebhookStatus>(marks->string(statusKey)).value_or(WebhookStatus{});
}

std::optional<std::string> WebhookSettings::encode(const JSON& value) {
    try {
        return writeJSON(value, JSONStyle{JSONStyle::Keys::declared, true, false});
    } catch (const JSONError&) {
        return std::nullopt;
    }
}

std::optional<std::string> WebhookSettings::encode(const WebhookShown& shown) {
    return encode(JSON(shown));
}

std::optional<std::string> WebhookSettings::encode(const WebhookStatus& status) {
    return encode(JSON(status));
}

template <>
std::optional<WebhookShown> WebhookSettings::decode<WebhookShown>(const std::optional<std::string>& text) {
    return decoded<WebhookShown>(text, "A stored webhook setting");
}

template <>
std::optional<WebhookStatus> WebhookSettings::decode<WebhookStatus>(const std::optional<std::string>& text) {
    return decoded<WebhookStatus>(text, "A stored webhook status");
}

}  // namespace quorvel
