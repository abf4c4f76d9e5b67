/*
 * Exercises FaceMap as a sorted map from id to AppFace, built from a list, through plain and
 * hinted emplacement, and through subscripts. Each face carries a distinct rating, so a rating
 * read back tells which insertion won. Lookups take string views and must match an id in full, and
 * equality covers both ids and faces.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "QuorvelCore/Records/Search/FaceMap.h"

namespace quorvel {
namespace FaceMapTests {

AppFace rated(double rating) {
    return AppFace{std::nullopt, rating, std::nullopt};
}

std::vector<std::string> ids(const FaceMap& faces) {
    std::vector<std::string> found;
    for (const auto& [id, face] : faces)
        found.push_back(id);
    return found;
}

TEST(FaceMap, IdsAreKeptInByteOrderEachOnceWithTheirFirstFace) {
    FaceMap faces = {{"20", rated(1)}, {"100", rated(2)}, {"20", rated(3)}};
    faces.emplace(std::string("3"), rated(4));
    faces.emplace(std::string_view("100"), rated(5));  // there already: left as it is
    // Added out of order through the hint, and at the end.
    faces.emplace_hint(faces.end(), "1", rated(6));
    faces.emplace_hint(faces.end(), "9", rated(7));
    faces.emplace_hint(faces.end(), "9", rated(8));

    // Byte order, not number order: "100" comes before "20" because '1' sorts before '2'.
    EXPECT_EQ(ids(faces), (std::vector<std::string>{"1", "100", "20", "3", "9"}));
    EXPECT_EQ(faces.at("20").rating, 1);
    EXPECT_EQ(faces.at("100").rating, 2);
    EXPECT_EQ(faces.at("1").rating, 6);
    EXPECT_EQ(faces.at("9").rating, 7);
    EXPECT_EQ(faces.size(), 5u);
}

TEST(FaceMap, LookupsFindOnlyTheWholeId) {
    FaceMap faces = {{"123", rated(1)}};
    EXPECT_TRUE(faces.contains("123"));
    EXPECT_EQ(faces.count("123"), 1u);
    // A shorter prefix, a longer id, the empty id and the next id in order: a lookup that stops at
    // the nearest entry without comparing it in full would accept one of them.
    for (const std::string_view other : {"12", "1234", "", "124"}) {
        EXPECT_EQ(faces.find(other), faces.end()) << other;
        EXPECT_FALSE(faces.contains(other)) << other;
        EXPECT_THROW(faces.at(other), std::out_of_range) << other;
    }
}

TEST(FaceMap, SubscriptAddsAnEmptyFaceOnce) {
    FaceMap faces;
    faces["b"].rating = 4.5;
    // The bare subscript is the insertion under test; its result is unused.
    faces["a"];
    faces["b"].ratingCount = 10;
    EXPECT_EQ(ids(faces), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(faces.at("a").empty());
    EXPECT_EQ(faces.at("b"), (AppFace{std::nullopt, 4.5, 10}));
    EXPECT_EQ(faces, (FaceMap{{"b", {std::nullopt, 4.5, 10}}, {"a", {}}}));
    EXPECT_NE(faces, (FaceMap{{"b", {std::nullopt, 4.5, 10}}}));
}

}  // namespace FaceMapTests
}  // namespace quorvel
