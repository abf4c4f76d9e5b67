// The outcome record of the views: taken from any model outcome, written the same by both writers.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/JSONStream.h"
#include "QuorvelModels/AppModel/ActionOutcome.h"
#include "QuorvelModels/Shared/CatalogueModel.h"
#include "QuorvelModels/Shared/ViewOutcome.h"

using namespace quorvel;

// `of` must carry both fields over from source types of different kinds: the shared outcome and
// the catalogue's own.
TEST(ViewOutcome, TakesAnyModelOutcomeAndLeavesAnAbsentOneAbsent) {
    EXPECT_EQ(ViewOutcome::of(ActionOutcome{"Added: Notes", true}), (ViewOutcome{"Added: Notes", true}));
    EXPECT_EQ(ViewOutcome::of(CatalogueModel::Outcome{"Tick the apps to add.", false}),
              (ViewOutcome{"Tick the apps to add.", false}));
    // An empty optional has to stay empty; an outcome with blank text would count as a result.
    EXPECT_EQ(ViewOutcome::of(std::optional<ActionOutcome>{}), std::nullopt);
    EXPECT_EQ(ViewOutcome::of(std::optional<ActionOutcome>{ActionOutcome{"x", false}}),
              (ViewOutcome{"x", false}));
}

TEST(ViewOutcome, BothWritersGiveTextThenSucceeded) {
    const ViewOutcome outcome{"Can\u2019t \"add\"", false};
    // The whole string is compared, so key order and escaping both count: the double quotes gain a
    // backslash, while the curly apostrophe stays as plain UTF-8.
    const std::string expected = "{\"text\":\"Can\u2019t \\\"add\\\"\",\"succeeded\":false}";
    EXPECT_EQ(writeJSON(JSON(outcome)), expected);
    JSONStream stream;
    write(stream, outcome);
    EXPECT_EQ(stream.text(), expected);
}
