#pragma once
// The category charts card of the overview: App Store genre names, chart names, the places outside a
// chart, and why a store has no category charts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {
// Declared in QuorvelCore/Records/AppStore/ChartKind.h.
enum class ChartKind;
}  // namespace quorvel

namespace quorvel::Strings::Charts {

// The name of an App Store genre by its id (6000 to 6027, 6019 aside); any other id answers the
// store's own name when given, else "Its category".
std::string category(int64_t genre, const std::optional<std::string>& fallback = std::nullopt);
std::string googlePlay();
std::string mac();
std::string title();
std::string help();
std::string chart(ChartKind kind);
// `chart` is a name from chart().
std::string notInCharts(std::string_view chart, int64_t countries);
std::string notInChartsHelp();
std::string waiting();
std::string notIn(int64_t listed);
std::string emptyChart();
std::string lastDays();

}  // namespace quorvel::Strings::Charts
