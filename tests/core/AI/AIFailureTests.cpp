// How a failed ask reads: an AI error's own message, the note and the forgotten quota when the request
// may have counted, and the screen's own text for any other failure.
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "QuorvelCore/AI/AIError.h"
#include "QuorvelCore/AI/AIFailure.h"
#include "QuorvelCore/Database/AIQuotaStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Records/AI/AIQuota.h"
#include "QuorvelCore/Strings/AIService.h"
#include "QuorvelCore/Strings/Errors.h"
#include "support/TempFolder.h"
#include "support/Values.h"

namespace AIFailureTests {

using namespace quorvel;

// Turns three failures into display text against a real database file and watches whether the
// remembered quota survives. The quota is read back at now and resets at april, about three weeks
// later, so one that disappears was dropped by AIFailure::text and did not expire. Each case
// stores a fresh quota first, which keeps the cases independent.
const Instant now = testvalues::at("2026-03-10 08:00:00.000");
const Instant april = testvalues::at("2026-04-01 00:00:00.000");

// The prefix shows whether the caller's wording was used: the AI cases must come out without it.
std::string screenText(const std::string& plain) {
    return "The ask failed: " + plain;
}

TEST(AIFailure, ReadsEachKindOfFailure) {
    TempFolder folder{"keldra-ai-failure"};
    const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::open(folder.path() / "quorvel.sqlite", 15);
    struct Case {
        const char* name;
        // An exception_ptr lets one table carry unrelated exception types without slicing them.
        std::exception_ptr failed;
        std::string text;
        bool quotaKept;
        bool isAI;
    };
    const AIError offline = AIError::offline();
    const AIError busy = AIError::busy();
    const Case cases[] = {
        {"nothing was sent", std::make_exception_ptr(offline), offline.message(), true, true},
        {"it may have counted", std::make_exception_ptr(busy),
         busy.message() + " " + Strings::AIService::mayHaveCounted(), false, true},
        {"not the service's", std::make_exception_ptr(std::runtime_error("disk full")),
         screenText(Strings::Errors::plain(std::make_exception_ptr(std::runtime_error("disk full")))), true,
         false},
    };
    for (const Case& c : cases) {
        AIQuotaStore::remember(*db, AIQuota{5, april});
        EXPECT_EQ(AIFailure::text(c.failed, *db, screenText), c.text) << c.name;
        EXPECT_EQ(AIQuotaStore::remembered(*db, now).has_value(), c.quotaKept) << c.name;
        EXPECT_EQ(AIFailure::error(c.failed).has_value(), c.isAI) << c.name;
    }
    // A null pointer must be answered before any rethrow, since rethrowing a null exception_ptr is
    // undefined.
    EXPECT_FALSE(AIFailure::error(nullptr));
}

}  // namespace AIFailureTests
