/*
 * Turns next steps into a table of plain text, one row for each step in the order given. Country
 * codes become names, and a step's evidence and edit lines are rendered one by one, then joined
 * with a space into a single cell.
 */
#include "QuorvelCore/NextSteps/DataTables+NextSteps.h"

#include "QuorvelCore/Strings/Steps.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::DataTables {

namespace {

std::string joinedBy(const std::vector<std::string>& items, std::string_view separator) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i)
        text += (i ? std::string(separator) : "") + items[i];
    return text;
}

std::string renderedAll(const std::vector<StepLine>& lines) {
    std::vector<std::string> texts;
    for (const StepLine& line : lines)
        texts.push_back(rendered(line));
    return joinedBy(texts, " ");
}

}  // namespace

// Built from the inside out: the week goes before the text, then the country before both. Rank 3,
// an unranked day under a cap of 200 and a day without a status give "Country: 3, >200, – · text".
std::string rendered(const StepLine& line) {
    std::string text = line.text;
    if (line.week) {
        std::vector<std::string> values;
        // A failed day gets the dash too, so each day keeps its place in the list.
        for (const std::optional<ObservationStatus>& status : line.week->statuses) {
            if (status && status->get<ObservationStatus::Measured>())
                values.push_back(std::to_string(status->get<ObservationStatus::Measured>()->rank));
            else if (status && status->get<ObservationStatus::NotRanked>())
                values.push_back(">" + std::to_string(line.week->cap));
            else
                values.push_back("–");
        }
        text = joinedBy(values, ", ") + " · " + text;
    }
    if (const std::optional<std::string> country = line.country())
        text = Strings::countryName(*country) + ": " + text;
    return text;
}

DataTable nextSteps(const std::vector<NextStep>& steps, Day day) {
    DataTable table;
    table.name = Strings::Steps::tableName(day.string());
    // The order must match that of the cells pushed for each row below.
    table.columns = {Strings::Steps::app(),  Strings::Steps::store(),    Strings::Steps::countries(),
                     Strings::Steps::step(), Strings::Steps::evidence(), Strings::Steps::edit()};
    for (const NextStep& step : steps) {
        std::vector<std::string> countries;
        for (const std::string& country : step.countries)
            countries.push_back(Strings::countryName(country));
        table.rows.push_back({step.app.displayName(), std::string(displayName(step.app.store)),
                              joinedBy(countries, ", "), step.legend() + " · " + step.title(),
                              renderedAll(step.evidence(day)), renderedAll(step.edit())});
    }
    return table;
}

}  // namespace quorvel::DataTables
