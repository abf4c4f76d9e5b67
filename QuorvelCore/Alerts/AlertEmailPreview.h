#pragma once
// The sample alert e-mail of the alert settings: a name-intruder alert written out as the relay
// writes it, so the user sees what arrives and from whom. Pure. The texts are the relay's, in
// English whatever the interface language.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

struct AlertEmailPreview {
    static constexpr std::string_view exampleIntruder = "Another App";
    static constexpr std::string_view exampleApp = "Your App";

    std::string from;
    std::string subject;
    std::vector<std::string> paragraphs;  // always three
    std::string footer;
    std::string stop;

    // "Keldra <" + the relay's sending address + ">".
    static std::string sender();
    // Names with white space runs folded to one space and cut to 50 characters ("…" included).
    static std::string shortened(std::string_view name);
    static AlertEmailPreview nameIntruder(std::string_view intruder, std::string_view app,
                                          std::string_view country, int64_t intruderRank,
                                          std::optional<int64_t> appRank);

    bool operator==(const AlertEmailPreview&) const = default;
};

}  // namespace quorvel
