#include "QuorvelCore/Measurement/FailedDays.h"

#include <optional>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Measurement/HealthMarks.h"

namespace quorvel::FailedDays {

namespace {

constexpr std::string_view markKey = "health.failedDays";
constexpr int64_t keptDays = 90;

std::map<std::string, std::string> decode(const std::optional<std::string>& text) {
    std::map<std::string, std::string> out;
    if (!text)
        return out;
    try {
        const JSON json = JSON::parse(*text);
        if (!json.is_object())
            return {};
        for (const auto& [key, value] : json.items()) {
            if (!value.is_string())
                return {};
            out[key] = value.get<std::string>();
        }
    } catch (const JSON::exception&) {
        return {};
    }
    return out;
}

}  // namespace

std::map<std::string, std::string> read(const HealthMarks& marks) {
    return decode(marks.string(markKey));
}

void note(const Day& day, std::string_view why, HealthMarks& marks) {
    marks.change(markKey, [&](const std::optional<std::string>& current) -> std::optional<std::string> {
        std::map<std::string, std::string> days = decode(current);
        days[day.string()] = std::string(why);
        const Day cutoff = day.adding(-keptDays);
        JSON json = JSON::object();
        for (const auto& [key, reason] : days) {
            const std::optional<Day> noted = Day::parse(key);
            if (noted && !(*noted < cutoff))
                json[key] = reason;
        }
        try {
            return json.dump();
        } catch (const JSON::exception&) {
            return std::nullopt;  // a reason that is not UTF-8 cannot be encoded: nothing is stored
        }
    });
}

}  // namespace quorvel::FailedDays
