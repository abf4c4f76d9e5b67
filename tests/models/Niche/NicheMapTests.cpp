// The niche map's geometry: plot and axes, zones at their bounds, which phrases become dots and in
// what order, label placement that never overlaps on crowded maps, leaders, callouts and the
// marks of phrases still waiting.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Records/Search/Competition.h"
#include "QuorvelCore/Strings/NicheScreen.h"
#include "QuorvelModels/Niche/NicheMap.h"
#include "models/Niche/NicheRig.h"
#include "support/TextCases.h"

namespace quorvel {
namespace {

using NicheMap::Dot;
using NicheMap::Label;
using NicheMap::Zone;
using testing::phraseOf;
using testing::PhraseSeed;

// Every text 7 units per byte, as a stand-in for the page's measure.
double byBytes(std::string_view text) {
    // The length is in bytes, so this suits the plain ASCII terms used below: "sleep sounds" has
    // 12 bytes and measures 84.
    return 7.0 * static_cast<double>(text.size());
}

// The drawing most of these tests share. Its plot runs from 52 to 628 across and from 36 to 406
// down, so one point of difficulty is 5.76 units wide and one point of popularity 3.7 units high.
// Drawing y grows downwards while popularity grows upwards.
const NicheMap::Geometry page = NicheMap::geometry(640, 450);

// Takes a position in drawing units rather than a difficulty and popularity, so those two fields
// and the zone keep their defaults. Tests that need a zone set it themselves.
Dot dotAt(int64_t id, double x, double y, int64_t score, std::string term = "", double radius = 2.5) {
    Dot dot;
    dot.id = id;
    dot.term = term.empty() ? "term " + std::to_string(id) : std::move(term);
    dot.score = score;
    dot.x = x;
    dot.y = y;
    dot.radius = radius;
    return dot;
}

// A point exactly on an edge is outside, so a leader may touch a box without counting as crossing
// it.
bool strictlyInside(double x, double y, const NicheRect& rect) {
    return rect.x < x && x < rect.maxX() && rect.y < y && y < rect.maxY();
}

// The leader's fifteen inner points at sixteenths.
std::vector<std::pair<double, double>> samples(const NicheMap::Leader& line) {
    // Both ends are left out. A leader 32 units long is sampled at every second unit.
    std::vector<std::pair<double, double>> points;
    for (int k = 1; k <= 15; ++k)
        points.emplace_back(line.fromX + k * 0.0625 * (line.toX - line.fromX),
                            line.fromY + k * 0.0625 * (line.toY - line.fromY));
    return points;
}

// The margins are 52 on the left, 36 on top, 12 on the right and 44 below. A drawing of 60 by 70
// would leave -4 by -10, which is raised to 1 by 1, while the drawing keeps its own width of 60.
TEST(NicheMap, ThePlotSitsInsideTheMarginsAndNeverShrinksBelowOne) {
    EXPECT_EQ(NicheMap::geometry(640, 450).plot, (NicheRect{52, 36, 576, 370}));
    EXPECT_EQ(NicheMap::geometry(60, 70).plot, (NicheRect{52, 36, 1, 1}));
    EXPECT_EQ(NicheMap::geometry(60, 70).width, 60);

    struct Case {
        double value, x, y;
    };
    // Values are held to 0 to 100 before they are placed: 25 gives 52 + 0.25 * 576 = 196 across
    // and 406 - 0.25 * 370 = 313.5 down. Comparisons with NaN are false, so a plain clamp would
    // let it through; it has to land on 0 like a value below the range.
    for (const Case& c : std::vector<Case>{
             {-5, 52, 406}, {0, 52, 406}, {25, 196, 313.5}, {100, 628, 36}, {150, 628, 36}, {NAN, 52, 406}}) {
        SCOPED_TRACE(c.value);
        EXPECT_DOUBLE_EQ(page.x(c.value), c.x);
        EXPECT_DOUBLE_EQ(page.y(c.value), c.y);
    }
    // Grid lines stand at 25, 50 and 75, without the plot's own edges. The ticks do include 0 and
    // 100, which makes five.
    EXPECT_EQ(page.gridX(), (std::vector<double>{196, 340, 484}));
    EXPECT_EQ(page.gridY(), (std::vector<double>{313.5, 221, 128.5}));
    ASSERT_EQ(page.yTicks().size(), 5u);
    EXPECT_EQ(page.yTicks().front(), (NicheMap::Tick{0, 406}));
    EXPECT_EQ(page.xTicks().back(), (NicheMap::Tick{100, 628}));
    // The open ground covers difficulty 0 to 40 and popularity 50 to 100: 0.4 * 576 = 230.4 wide
    // and half the plot's 370 high, from its top left corner.
    EXPECT_EQ(page.openGround().x, 52);
    EXPECT_EQ(page.openGround().y, 36);
    EXPECT_DOUBLE_EQ(page.openGround().width, 230.4);
    EXPECT_DOUBLE_EQ(page.openGround().height, 185);
    EXPECT_EQ(page.crowded().x, page.x(60));
    EXPECT_DOUBLE_EQ(page.crowded().maxX(), 628);
    // A zone edge is a strip 3 wide centred on the border, not a line, so that labels can be kept
    // off it like any other box. The last one lies along popularity 50, which is at y 221.
    EXPECT_EQ(NicheMap::zoneEdges(page)[0], (NicheRect{page.x(40) - 1.5, 36, 3, 185}));
    EXPECT_EQ(NicheMap::zoneEdges(page)[3], (NicheRect{page.x(60), 219.5, page.x(100) - page.x(60), 3}));
}

// Popularity 50 and difficulty 40 and 60 belong to the zones; 41 to 59 lies between them and has
// none. Below popularity 50 there is no zone at any difficulty. Figures off the axes, such as -3
// or 120 and 140, still get a zone, because holding to the axes is left to the geometry.
TEST(NicheMap, ZonesIncludeTheirBoundsAndCompareUnclampedValues) {
    struct Case {
        int64_t popularity, difficulty;
        std::optional<Zone> zone;
    };
    for (const Case& c : std::vector<Case>{{50, 40, Zone::openGround},
                                           {100, 0, Zone::openGround},
                                           {50, -3, Zone::openGround},
                                           {50, 41, std::nullopt},
                                           {80, 59, std::nullopt},
                                           {50, 60, Zone::crowded},
                                           {120, 140, Zone::crowded},
                                           {49, 10, std::nullopt},
                                           {49, 90, std::nullopt}}) {
        SCOPED_TRACE(std::to_string(c.popularity) + "/" + std::to_string(c.difficulty));
        EXPECT_EQ(NicheMap::zone(c.popularity, c.difficulty), c.zone);
    }
    // Names must match exactly, case included. An unknown name gives no zone rather than a
    // default.
    EXPECT_EQ(NicheMap::zoneNamed("crowded"), Zone::crowded);
    EXPECT_EQ(NicheMap::zoneNamed("Crowded"), std::nullopt);
}

// The radius is 2.5 plus 0.4 for each name, with the count held to 0 to 16: 16 names give 2.5 +
// 6.4 = 8.9, and 40 give the same. A negative count is treated as none.
TEST(NicheMap, RadiusGrowsWithTheNamesUpToSixteen) {
    for (const auto& [shared, radius] :
         std::vector<std::pair<int64_t, double>>{{-4, 2.5}, {0, 2.5}, {1, 2.9}, {16, 8.9}, {40, 8.9}})
        EXPECT_DOUBLE_EQ(NicheMap::radius(shared), radius) << shared;
}

// A dot needs both figures, no correction and a term that is not an app's name. Unlike an opening
// it needs no score, so "open unscored" stays and phrases 1 to 4 go.
TEST(NicheMap, OnlyMeasuredPhrasesBecomeDotsOpenGroundLast) {
    std::vector<NicheFinder::Phrase> phrases = {
        phraseOf(0, PhraseSeed{"crowded one", 70, 900000, 10}),
        phraseOf(1, PhraseSeed{"corrected", 60, 50, 30, "correct"}),
        phraseOf(2, PhraseSeed{"no popularity", std::nullopt, 50, std::nullopt}),
        phraseOf(3, PhraseSeed{"no facts", 60, std::nullopt, 20}),
        phraseOf(4, PhraseSeed{"Brand: the app", 60, 50, 40}),
        phraseOf(5, PhraseSeed{"open best", 80, 20, 60}),
        phraseOf(6, PhraseSeed{"open unscored", 55, 30, std::nullopt}),
        phraseOf(7, PhraseSeed{"middle", 30, 900, 10}),
    };
    // Clears the mark itself, which is a third state beside true and false.
    phrases[5].popularityIsEstimate.reset();
    phrases[5].sharedBy = 3;
    // Within each group the scores rise, so the best phrase of the open ground comes last of all.
    // The checks below rely on that when they take the last dot as the best and pick others by
    // index.
    const std::vector<Dot> dots = NicheMap::dots(phrases, page);
    std::vector<int64_t> ids;
    for (const Dot& dot : dots)
        ids.push_back(dot.id);
    // Outside the open ground: score 10 twice, the higher ordinal first; then the open ground.
    EXPECT_EQ(ids, (std::vector<int64_t>{7, 0, 6, 5}));

    const Dot& best = dots.back();
    EXPECT_EQ(best.difficulty, Competition::difficulty(20));
    EXPECT_EQ(best.popularity, 80);
    EXPECT_TRUE(best.estimated);  // no mark counts as an estimate
    EXPECT_DOUBLE_EQ(best.x, page.x(static_cast<double>(best.difficulty)));
    EXPECT_DOUBLE_EQ(best.y, page.y(80));
    // Three names give 2.5 + 3 * 0.4.
    EXPECT_DOUBLE_EQ(best.radius, 3.7);
    EXPECT_EQ(best.hue(), Hue::signal);
    // This is "open unscored": its missing score becomes 0, which also keeps it from being
    // labelled.
    EXPECT_EQ(dots[2].score, 0);
    EXPECT_EQ(dots[1].zone, Zone::crowded);
    EXPECT_EQ(dots[1].hue(), Hue::graphite);

    // At popularity 30 this dot is in no zone, and the key is left out instead of being sent as
    // null.
    const JSON middle = dots[0];
    EXPECT_FALSE(middle.contains("zone"));
    EXPECT_EQ(writeJSON(JSON(dots[3])).find(R"("zone":"openGround")") != std::string::npos, true);
}

// The dot's radius of 2.5 and a gap of 6 put the label's left edge at 308.5. Its height of 15 is
// centred on the dot, and 12 bytes at 7 give the width of 84.
TEST(NicheMap, ALoneDotIsLabelledOnItsRightWithoutALeader) {
    const Dot dot = dotAt(3, 300, 300, 40, "sleep sounds");
    const std::vector<Label> labels = NicheMap::labels({dot}, page, {}, 5, byBytes);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0], (Label{3, "sleep sounds", {300 + 2.5 + 6, 300 - 7.5, 84, 15}, std::nullopt}));
    EXPECT_FALSE(JSON(labels[0]).contains("leader"));
}

TEST(NicheMap, LabelCandidatesAreTheBestScoredAndAtMostTwiceTheCount) {
    // Asking for no labels gives none, even for a dot that scores.
    EXPECT_TRUE(NicheMap::labels({dotAt(1, 300, 300, 40)}, page, {}, 0, byBytes).empty());
    // A score of zero takes a dot out of the running, however much room there is.
    EXPECT_TRUE(
        NicheMap::labels({dotAt(1, 300, 300, 0), dotAt(2, 100, 100, 0)}, page, {}, 5, byBytes).empty());

    // Twenty scoring dots far apart; the ten best are tried and five labelled, best first, ties of
    // score by the lower id.
    std::vector<Dot> dots;
    // Four rows of five dots, 110 apart across and 90 down, leave room for a 30 wide label beside
    // each. Dots 0 to 3 score 50 and the rest 14 to 29, so the sixth best and after would be 18,
    // 17 and so on.
    for (int64_t i = 0; i < 20; ++i)
        dots.push_back(dotAt(i, 80 + (i % 5) * 110, 60 + (i / 5) * 90, i < 4 ? 50 : 10 + i));
    std::vector<std::string> measured;
    // Records each text it is asked about, so the test can see which candidates were really tried.
    auto counting = [&](std::string_view text) {
        measured.emplace_back(text);
        return 30.0;
    };
    const std::vector<Label> labels = NicheMap::labels(dots, page, {}, 5, counting);
    std::vector<int64_t> ids;
    for (const Label& label : labels)
        ids.push_back(label.id);
    // Ties go to the lower id here, the reverse of the order of the dots, where the better one
    // comes later. After the four at 50, dot 19 is next with 29.
    EXPECT_EQ(ids, (std::vector<int64_t>{0, 1, 2, 3, 19}));
    EXPECT_EQ(measured.size(), 5u);  // placed at once, so no other candidate was measured
}

// A box over every near place of the dot and every place 16 units off, but not the ones 30 off.
NicheRect boxedIn(const Dot& dot, double width) {
    // Sideways the box reaches the gap of 6 and the label's width past the dot; upwards and
    // downwards it reaches 17, a gap of 2 and the label's height of 15. For radius 2.5 and width
    // 35 that is 256.5 to 343.5 across.
    return {dot.x - dot.radius - 6 - width, dot.y - dot.radius - 17, 2 * (dot.radius + 6 + width),
            2 * (dot.radius + 17)};
}

// The width given to the box must be the label's own: "boxed" has 5 bytes, and 5 * 7 = 35. With
// another width some near place could stay free, or the places 30 off could be covered too.
TEST(NicheMap, ALabelWithNoRoomBesideItsDotIsSetFartherWithALeader) {
    const Dot dot = dotAt(1, 300, 250, 40, "boxed");
    const std::vector<Label> labels = NicheMap::labels({dot}, page, {boxedIn(dot, 35)}, 5, byBytes);
    ASSERT_EQ(labels.size(), 1u);
    // The first place 30 units off, up and to the right.
    const NicheRect frame = NicheMap::farther(dot, 35, 15)[8];
    EXPECT_EQ(labels[0].frame, frame);
    EXPECT_EQ(labels[0].leader, NicheMap::leader(dot, frame));
    // The label is up and to the right of the dot, so its lower left corner is the nearest point,
    // and the leader ends there.
    EXPECT_DOUBLE_EQ(labels[0].leader->toX, frame.x);
    EXPECT_DOUBLE_EQ(labels[0].leader->toY, frame.maxY());
    EXPECT_TRUE(JSON(labels[0]).contains("leader"));
}

// The label takes 308.5 to 329.5 across and 292.5 to 307.5 down. The three boxes meet its right,
// bottom and top edges exactly, and none of them may push it from its first place.
TEST(NicheMap, ALabelThatOnlyTouchesAnotherBoxIsAccepted) {
    const Dot dot = dotAt(1, 300, 300, 40, "abc");  // right place: (308.5, 292.5, 21, 15)
    const std::vector<NicheRect> touching = {
        {329.5, 250, 20, 100}, {308.5, 307.5, 21, 10}, {250, 277.5, 100, 15}};
    const std::vector<Label> labels = NicheMap::labels({dot}, page, touching, 5, byBytes);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].frame, (NicheRect{308.5, 292.5, 21, 15}));
    // A neighbour whose grown box ends exactly at the label's left edge.
    const Dot neighbour = dotAt(2, 308.5 - 3.5, 300, 0, "n", 2.5);
    // The neighbour's right edge is 305 + 2.5 = 307.5, and growing it by 1 brings it to 308.5. Its
    // score of 0 keeps it from claiming a label of its own.
    EXPECT_EQ(NicheMap::labels({dot, neighbour}, page, {}, 5, byBytes)[0].frame.x, 308.5);
}

// The order of the places is a preference: the first free one is taken, so right comes before left
// and left before above. Reordering them would move labels on the page.
TEST(NicheMap, PlacesAndFartherPlacesFollowTheirOrder) {
    const Dot dot = dotAt(1, 200, 200, 10, "x", 4);
    const std::vector<NicheRect> near = NicheMap::places(dot, 30, 15);
    ASSERT_EQ(near.size(), 16u);
    // With radius 4 the right place starts at 200 + 4 + 6, the left one ends at 200 - 10, and the
    // one above ends 2 over the dot: 200 - 4 - 2 - 15 = 179.
    EXPECT_EQ(near[0], (NicheRect{210, 192.5, 30, 15}));
    EXPECT_EQ(near[1], (NicheRect{160, 192.5, 30, 15}));
    EXPECT_EQ(near[2], (NicheRect{185, 179, 30, 15}));
    EXPECT_EQ(near[4], (NicheRect{210, 184, 30, 15}));
    EXPECT_EQ(near[11], (NicheRect{174, 206, 30, 15}));
    // The diagonal offsets are not exact in binary, so these two are compared with a tolerance.
    EXPECT_NEAR(near[15].x, 200 - 3.8 - 30, 1e-9);
    EXPECT_NEAR(near[15].y, 203.8, 1e-9);

    const std::vector<NicheRect> far = NicheMap::farther(dot, 30, 15);
    // Eight directions at each of three distances, 16, 30 and 44, with the nearest ring first.
    // Index 8 thus opens the ring at 30, which the boxed label test relies on.
    ASSERT_EQ(far.size(), 24u);
    EXPECT_EQ(far[0], (NicheRect{215, 170, 30, 15}));                   // upper right at 16: q = 15
    EXPECT_EQ(far[6], (NicheRect{226, 192.5, 30, 15}));                 // right at 16
    EXPECT_EQ(far[23], (NicheRect{200 - 48 - 6 - 30, 192.5, 30, 15}));  // left at 44

    // The leader starts 1.5 outside the dot and ends at the box's nearest point, its lower left.
    const NicheMap::Leader line = NicheMap::leader(dot, far[0]);
    EXPECT_DOUBLE_EQ(line.toX, 215);
    EXPECT_DOUBLE_EQ(line.toY, 185);
    // The start lies on the line towards the box, at the radius of 4 plus 1.5 from the centre.
    EXPECT_NEAR(std::hypot(line.fromX - 200, line.fromY - 200), 5.5, 1e-9);
    EXPECT_GT(line.fromX, 200);
    EXPECT_LT(line.fromY, 200);
    // A box over the centre: the length floor keeps the start at the centre.
    const NicheMap::Leader over = NicheMap::leader(dot, {190, 190, 20, 20});
    // The centre is inside this box, so it is its own nearest point and the leader has length
    // zero. Dividing by that length to get a direction would give no usable number; the floor
    // makes the leader a single point instead.
    EXPECT_EQ(over, (NicheMap::Leader{200, 200, 200, 200}));
}

// Crowded maps: whatever the layout, no two labels overlap, none covers another dot, a zone heading
// or border, or a leader, each lies in the plot, and no leader crosses another dot or label.
TEST(NicheMap, LabelsNeverOverlapOnCrowdedMaps) {
    const std::vector<NicheMap::ZoneLabel> headings = NicheMap::zoneLabels(page, byBytes);
    // The headings and zone borders are passed in as boxes to avoid, in addition to the dots that
    // the placement already knows.
    std::vector<NicheRect> avoid = {headings[0].frame, headings[1].frame};
    for (const NicheRect& edge : NicheMap::zoneEdges(page))
        avoid.push_back(edge);

    // A small fixed pseudo-random sequence, so every run checks the same maps.
    uint64_t seed = 12345;
    // All cases draw from this one sequence, so a new case that takes numbers changes the maps of
    // those after it. The multiplication wraps, which is well defined for unsigned integers. The
    // shift keeps the upper 31 bits, and the remainder gives 0 to below - 1.
    auto next = [&seed](int64_t below) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int64_t>((seed >> 33) % static_cast<uint64_t>(below));
    };
    struct Case {
        std::string what;
        std::vector<Dot> dots;
        std::vector<NicheRect> avoid{};
    };
    std::vector<Case> cases;
    {
        // Positions cover 0 to 100 inclusive, the names 0 to 16 and thus every radius. Scores
        // start at 0, so some dots may be obstacles without being candidates.
        Case scattered{"sixty dots scattered over the plot", {}};
        for (int64_t i = 0; i < 60; ++i)
            scattered.dots.push_back(dotAt(i, page.x(static_cast<double>(next(101))),
                                           page.y(static_cast<double>(next(101))), next(90),
                                           "search phrase " + std::to_string(i), NicheMap::radius(next(17))));
        cases.push_back(std::move(scattered));
    }
    {
        // Difficulty 5 to 34 and popularity 55 to 94 keep the dots inside the open ground, and
        // scores of 20 and up make them all candidates for the same small space.
        Case clustered{"forty dots in the open ground's corner", {}};
        for (int64_t i = 0; i < 40; ++i)
            clustered.dots.push_back(dotAt(i, page.x(static_cast<double>(5 + next(30))),
                                           page.y(static_cast<double>(55 + next(40))), 20 + next(60),
                                           "open ground phrase " + std::to_string(i)));
        cases.push_back(std::move(clustered));
    }
    {
        // A label has to clear the other eleven dots at the same spot as well as the labels
        // already placed, so the five must spread out around one point.
        Case stacked{"twelve dots on one spot", {}};
        for (int64_t i = 0; i < 12; ++i)
            stacked.dots.push_back(dotAt(i, 300, 250, 50 - i, "stacked " + std::to_string(i), 5));
        cases.push_back(std::move(stacked));
    }
    {
        Case edges{"dots on the plot's edges and corners", {}};
        // Pairs of difficulty and popularity. At the largest radius, 8.9, the dots on the plot's
        // edges reach past it, so places on the outer side have to be turned down. Three spots lie
        // on zone borders that labels must also keep off.
        const std::vector<std::pair<double, double>> spots = {{0, 0},    {100, 0}, {0, 100},  {100, 100},
                                                              {50, 100}, {0, 50},  {100, 50}, {40, 50},
                                                              {60, 50},  {50, 0}};
        for (size_t i = 0; i < spots.size(); ++i)
            edges.dots.push_back(dotAt(static_cast<int64_t>(i), page.x(spots[i].first),
                                       page.y(spots[i].second), 30 + static_cast<int64_t>(i),
                                       "edge phrase number " + std::to_string(i), 8.9));
        cases.push_back(std::move(edges));
    }
    {
        Case ring{"a best dot ringed by neighbours", {dotAt(0, 300, 250, 90, "ringed", 3)}};
        // Twelve neighbours stand 30 degrees apart, 11 units from the centre. Four of them score
        // 40 and want labels too; the other eight score 0 and are merely in the way.
        for (int64_t i = 0; i < 12; ++i) {
            const double angle = static_cast<double>(i) * M_PI / 6;
            ring.dots.push_back(dotAt(i + 1, 300 + 11 * std::cos(angle), 250 + 11 * std::sin(angle),
                                      i % 3 == 0 ? 40 : 0, "n" + std::to_string(i), 2.5));
        }
        cases.push_back(std::move(ring));
    }
    {
        // No room beside the best dot: its label goes farther off, with a leader past the neighbours.
        Case boxed{"a best dot whose near places are all taken", {dotAt(0, 300, 250, 90, "boxed", 2.5)}, {}};
        boxed.avoid.push_back(boxedIn(boxed.dots[0], byBytes("boxed")));
        for (int64_t i = 0; i < 20; ++i)
            boxed.dots.push_back(dotAt(i + 1, page.x(static_cast<double>(next(101))),
                                       page.y(static_cast<double>(next(101))), next(3) == 0 ? 30 : 0,
                                       "neighbour " + std::to_string(i)));
        cases.push_back(std::move(boxed));
    }

    // Counted over all the cases: if no label had a leader, the checks on leaders below would pass
    // without having run.
    int64_t leaders = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Copied afresh for each case, so that the box of the last case does not restrict the
        // others.
        std::vector<NicheRect> kept = avoid;
        kept.insert(kept.end(), c.avoid.begin(), c.avoid.end());
        const std::vector<Label> labels =
            NicheMap::labels(c.dots, page, kept, NicheMap::labelsShown, byBytes);
        // An empty result would satisfy the rules below trivially, so at least one label is
        // required.
        EXPECT_FALSE(labels.empty());
        EXPECT_LE(labels.size(), 5u);
        for (size_t i = 0; i < labels.size(); ++i) {
            const Label& label = labels[i];
            EXPECT_TRUE(page.plot.contains(label.frame));
            for (const NicheRect& avoided : kept)
                EXPECT_FALSE(avoided.intersects(label.frame));
            for (const Dot& dot : c.dots) {
                // A label's own dot is exempt, since its leader starts beside it and the label may
                // stand close by.
                if (dot.id == label.id)
                    continue;
                // A negative inset grows the box, here by 1 on each side, so labels and leaders
                // keep that much distance from other dots.
                EXPECT_FALSE(dot.box().insetBy(-1).intersects(label.frame))
                    << label.id << " covers dot " << dot.id;
                if (label.leader) {
                    for (const auto& [x, y] : samples(*label.leader))
                        EXPECT_FALSE(strictlyInside(x, y, dot.box().insetBy(-1))) << label.id;
                }
            }
            // Goes over ordered pairs, not i < j, because the leader check works one way: the
            // leader of j against the frame of i.
            for (size_t j = 0; j < labels.size(); ++j) {
                if (i == j)
                    continue;
                EXPECT_FALSE(label.frame.intersects(labels[j].frame)) << label.id << " and " << labels[j].id;
                if (labels[j].leader) {
                    for (const auto& [x, y] : samples(*labels[j].leader))
                        EXPECT_FALSE(strictlyInside(x, y, label.frame))
                            << labels[j].id << "'s leader in " << label.id;
                }
            }
            if (label.leader)
                ++leaders;
        }
    }
    EXPECT_GT(leaders, 0);
}

TEST(NicheMap, ZoneHeadingsSitAboveThePlotOnEitherSide) {
    // Titles and notes depend on the language, so it is fixed while they are made.
    const std::vector<NicheMap::ZoneLabel> headings =
        textcases::in(UILanguage::en, [] { return NicheMap::zoneLabels(page, byBytes); });
    ASSERT_EQ(headings.size(), 2u);
    EXPECT_EQ(headings[0].zone, Zone::openGround);
    EXPECT_FALSE(headings[0].trailing);
    EXPECT_EQ(headings[0].frame.x, 52);
    // From 5, a height of 28 ends at 33, which leaves 3 units above the plot's top at 36.
    EXPECT_EQ(headings[0].frame.y, 5);
    EXPECT_EQ(headings[0].frame.height, 28);
    // The title has a width rule of its own, and the note goes through the measure passed in. The
    // wider of the two decides, with 2 added.
    EXPECT_DOUBLE_EQ(headings[0].frame.width,
                     std::max(NicheMap::engravedWidth(headings[0].title), byBytes(headings[0].note)) + 2);
    EXPECT_EQ(headings[1].zone, Zone::crowded);
    EXPECT_TRUE(headings[1].trailing);
    // The trailing heading is set from its right end, so however long its text, it ends at the
    // plot's right edge.
    EXPECT_DOUBLE_EQ(headings[1].frame.maxX(), 628);
    EXPECT_EQ(headings[1].hue(), Hue::graphite);
    // Characters as the user sees them: an accent written apart is one.
    EXPECT_DOUBLE_EQ(NicheMap::engravedWidth("Cafe\xCC\x81"), 4 * 7.6 + 2);
}

TEST(NicheMap, CalloutsDescribeMeasuredPhrasesAndStayOnTheDrawing) {
    NicheFinder::Phrase phrase = phraseOf(4, PhraseSeed{"white noise", 62, 400, 30});
    // Three results leave 7 places empty, and 2 weak apps make 9 within reach.
    phrase.facts->results = 3;
    phrase.facts->weak = 2;
    phrase.sharedBy = 5;
    const std::optional<NicheMap::Callout> callout =
        textcases::in(UILanguage::en, [&] { return NicheMap::callout(phrase); });
    ASSERT_TRUE(callout);
    EXPECT_EQ(callout->title, "white noise");
    ASSERT_EQ(callout->lines.size(), 4u);
    EXPECT_EQ(callout->lines[0],
              textcases::in(UILanguage::en, [] { return Strings::NicheScreen::popularity(62, false); }));
    EXPECT_EQ(callout->lines[2],
              textcases::in(UILanguage::en, [] { return Strings::NicheScreen::withinReach(9); }));
    // Fifteen weak apps would exceed the ten places, so the figure is held at 10. Twenty results
    // must not count as -10 empty places either.
    phrase.facts->results = 20;
    phrase.facts->weak = 15;
    EXPECT_EQ(NicheMap::callout(phrase)->lines[2], Strings::NicheScreen::withinReach(10));
    // Without a popularity the phrase has no dot, and so nothing to describe.
    phrase.popularity.reset();
    EXPECT_FALSE(NicheMap::callout(phrase));

    struct Case {
        std::string what;
        double x, y, height;
        NicheMap::Point origin;
    };
    // The callout stands the radius plus 8 away from the dot, to the right and above: 200 + 10.5 =
    // 210.5, and 200 - 10.5 - 100 = 89.5. From x 600 it would end at 710.5, past the drawing's
    // 640, so it flips left to 489.5. At y 40 it goes below, to 50.5. A height of 300 fits neither
    // way and is held 2 above the bottom: 450 - 300 - 2 = 148.
    for (const Case& c : std::vector<Case>{{"room right and above", 200, 200, 100, {210.5, 89.5}},
                                           {"near the right edge", 600, 200, 100, {489.5, 89.5}},
                                           {"near the top", 200, 40, 100, {210.5, 50.5}},
                                           {"near the left and top", 20, 20, 100, {30.5, 30.5}},
                                           {"below, held above the bottom", 200, 200, 300, {210.5, 148}}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NicheMap::calloutOrigin(dotAt(1, c.x, c.y, 0), 100, c.height, page), c.origin);
    }
    // Too wide to fit either side: it stays at least 2 from the left edge.
    EXPECT_EQ(NicheMap::calloutOrigin(dotAt(1, 100, 300, 0), 600, 50, page).x, 2);
}

// A phrase is waiting when its search gave a median but its popularity is still unknown. That
// leaves 7 and 2: the others are measured, not searched or corrected.
TEST(NicheMap, PendingMarksFollowTheOrdinalsOfPhrasesStillWaiting) {
    const std::vector<NicheFinder::Phrase> phrases = {
        phraseOf(7, PhraseSeed{"late", std::nullopt, 1000000, std::nullopt}),
        phraseOf(2, PhraseSeed{"early", std::nullopt, 10, std::nullopt}),
        phraseOf(3, PhraseSeed{"measured", 40, 10, 5}),
        phraseOf(4, PhraseSeed{"not searched", std::nullopt, std::nullopt, std::nullopt}),
        phraseOf(5, PhraseSeed{"corrected", std::nullopt, 10, std::nullopt, "fixed"}),
    };
    // Just the x position is given, as there is no popularity to place it by. Ordinal 2 comes
    // first though it is second in the input, and the median of 1,000,000 ends at the plot's right
    // edge.
    EXPECT_EQ(NicheMap::pending(phrases, page),
              (std::vector<double>{page.x(static_cast<double>(Competition::difficulty(10))), page.x(100)}));
}

TEST(NicheMap, TheSummaryCountsDotsAndTheOpenGround) {
    textcases::in(UILanguage::en, [] {
        EXPECT_EQ(NicheMap::summary({}), Strings::NicheScreen::summary(0, 0));
        Dot open = dotAt(1, 0, 0, 0);
        open.zone = Zone::openGround;
        // The two open dots are copies with the same id, and both count: the summary counts dots,
        // not distinct ids.
        EXPECT_EQ(NicheMap::summary({dotAt(2, 0, 0, 0), open, open}), Strings::NicheScreen::summary(3, 2));
    });
}

TEST(NicheRect, EdgesThatOnlyTouchNeitherIntersectNorLeave) {
    const NicheRect rect{10, 10, 20, 20};
    // The first box starts at x 30, exactly the right edge, and the second at y 30, the bottom
    // edge. Label placement depends on this, as it lets labels stand flush against other boxes.
    EXPECT_FALSE(rect.intersects({30, 10, 5, 5}));
    EXPECT_FALSE(rect.intersects({10, 30, 5, 5}));
    EXPECT_TRUE(rect.intersects({29.9, 29.9, 5, 5}));
    // Containment allows for rounding: 1e-10 outside still passes, 1e-8 does not. Otherwise a
    // label set flush with the plot's edge could be refused for an error in the last digits of a
    // sum.
    EXPECT_TRUE(rect.contains({10 - 1e-10, 10, 20 + 1e-10, 20}));
    EXPECT_FALSE(rect.contains({10 - 1e-8, 10, 5, 5}));
    // Growing by 1 on each side moves the corner by 1 and adds 2 to both sizes.
    EXPECT_EQ(rect.insetBy(-1), (NicheRect{9, 9, 22, 22}));
    // Whole numbers are still written as decimals, and the keys keep this order.
    EXPECT_EQ(writeJSON(JSON(rect)), R"({"x":10.0,"y":10.0,"width":20.0,"height":20.0})");
}

}  // namespace
}  // namespace quorvel
