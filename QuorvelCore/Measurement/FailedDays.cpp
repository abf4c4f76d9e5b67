#include "QuorvelCore/Measurement/FailedDays.h"

#include <optional>

#include "QuorvelCore/Base/Decoded.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Measurement/HealthMarks.h"

namespace quorvel::FailedDays {

namespace {

constexpr std::string_view markKey = "health.failedDays";
constexpr int64_t keptDays = 90;

// A text that is not an object of texts counts as no failed day.
std::map<std::string, std::string> decode(const std::optional<std::string>& text) {
    return decoded<std::map<std::string, std::string>>(text, "The failed days")
        .value_or(std::map<std::string, std::string>{});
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
