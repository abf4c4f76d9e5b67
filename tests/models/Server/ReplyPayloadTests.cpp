/*
 * Checks the exact JSON text of the server's reply types and how icon bytes become a data address,
 * so a renamed or added field fails here.
 */
#include <gtest/gtest.h>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/Server/IconAnswer.h"
#include "QuorvelModels/Server/Saved.h"
#include "QuorvelModels/Server/ServerAnswer.h"

using namespace quorvel;

TEST(ReplyPayloads, AreWrittenWithTheirFieldNames) {
    // An empty url is left out, not written as null; the unreadable request's missing id below is
    // treated the same.
    EXPECT_EQ(writeJSON(JSON(IconAnswer{std::nullopt, 3})), R"({"version":3})");
    EXPECT_EQ(writeJSON(JSON(IconAnswer{"data:image/png;base64,iVBO", 4})),
              R"({"url":"data:image/png;base64,iVBO","version":4})");
    EXPECT_EQ(writeJSON(JSON(Saved{true})), R"({"saved":true})");
    EXPECT_EQ(writeJSON(JSON(ServerDone{})), R"({"done":true})");
    EXPECT_EQ(writeJSON(JSON(ServerFailure{std::nullopt, "unreadable request"})),
              R"({"error":"unreadable request"})");
    EXPECT_EQ(writeJSON(JSON(ServerEvent{})), R"({"event":"changed"})");
    EXPECT_EQ(writeJSON(JSON(ServerSame{9, 4})), R"({"id":9,"same":4})");
}

TEST(ReplyPayloads, AnIconIsADataAddressOfItsTypeAndBytes) {
    // The leading bytes pick the type; unrecognised bytes, here none, become octet-stream.
    EXPECT_EQ(IconAnswer::dataAddress(std::string("\x89PNG", 4)), "data:image/png;base64,iVBORw==");
    EXPECT_EQ(IconAnswer::dataAddress("RIFF"), "data:image/webp;base64,UklGRg==");
    EXPECT_EQ(IconAnswer::dataAddress(""), "data:application/octet-stream;base64,");
}
