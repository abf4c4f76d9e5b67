#include "QuorvelCore/Alerts/AlertChoices.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Measurement/HealthMarks.h"

namespace quorvel {

namespace {

// The stored form, {"notifications": bool, "off": [text]}, both members optional. Anything else
// (not JSON, not an object, a member of the wrong type) is no stored choice at all.
std::optional<AlertChoices> decode(const std::string& text) {
    // A plain reader: the stored text is ours, but any program or hand may have written it.
    const JSON value = JSON::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!value.is_object())
        return std::nullopt;
    AlertChoices choices;
    // A null member counts as absent, as an optional member would read it.
    if (const auto found = value.find("notifications"); found != value.end() && !found->is_null()) {
        if (!found->is_boolean())
            return std::nullopt;
        choices.notifications = found->get<bool>();
    }
    if (const auto found = value.find("off"); found != value.end() && !found->is_null()) {
        if (!found->is_array())
            return std::nullopt;
        for (const JSON& name : *found) {
            if (!name.is_string())
                return std::nullopt;
            if (std::optional<AlertTopic> topic = parseAlertTopic(name.get_ref<const std::string&>()))
                choices.off.insert(*topic);
        }
    }
    return choices;
}

}  // namespace

AlertChoices AlertChoices::read(const HealthMarks& marks) {
    const std::optional<std::string> text = marks.string(key);
    if (!text)
        return {};
    return decode(*text).value_or(AlertChoices{});
}

void AlertChoices::save(HealthMarks& marks) const {
    std::vector<std::string> names;
    for (AlertTopic topic : off)
        names.emplace_back(storedValue(topic));
    std::sort(names.begin(), names.end());
    JSON value = JSON::object();
    value["notifications"] = notifications;
    value["off"] = names;
    marks.set(writeJSON(value, JSONStyle::sortedKeys()), key);
}

bool AlertChoices::sends(AlertTopic topic) const {
    return !off.contains(topic);
}

bool AlertChoices::sends(AlertKind kind) const {
    const std::optional<AlertTopic> topic = topicOf(kind);
    return !topic || sends(*topic);
}

void AlertChoices::set(AlertTopic topic, bool on) {
    if (on)
        off.erase(topic);
    else
        off.insert(topic);
}

NotificationSwitch::NotificationSwitch(std::shared_ptr<NotificationSink> shown, Choices choices)
    : shown_(std::move(shown)), choices_(std::move(choices)) {}

bool NotificationSwitch::post(const Note& note) {
    if (!choices_().notifications)
        return true;
    return shown_->post(note);
}

}  // namespace quorvel
