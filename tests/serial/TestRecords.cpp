/*
 * Builds the sample that the serial tests write and read back, and compares two records.
 * SameRecord() checks the plain members first, then walks both robot maps in step and hands each
 * pair to SameRobot(). The first difference ends the comparison and comes back as a failure with a
 * message, so a test can put the call straight into EXPECT_TRUE.
 */
#include "tests/serial/TestRecords.h"

namespace gs::test {

// The parts take fresh ids from Part::nextId, and Same() compares ids, so the records of two calls
// differ. Compare a record with its own copy read back, not with a second sample.
Record SampleRecord() {
    Record r;
    r.round = -7;
    r.stamp = 638'000'000'000'000'123LL;
    r.running = true;
    r.speed = 1.25f;
    // Made outside the loop so that both robots hold the very same target and spare.
    auto shared = std::make_shared<Point>(Point{4, -2});
    auto spare = std::make_shared<Gear>();
    spare->name = "Spare";
    spare->teeth = 40;
    for (int i = 0; i < 2; ++i) {
        Robot robot;
        robot.name = i == 0 ? "Zoë" : "Bolt";
        // One robot has an empty nickname and the other has none, which keeps empty text and null
        // apart.
        if (i == 0) robot.nickname = "";
        robot.mood = i == 0 ? Mood::SLEEPY : Mood::ANGRY;
        robot.color = {255, 128 - i, 0, 255};
        robot.cardIds = {-3, 0, 638'000'000'000'000'000LL + i};
        robot.history = {1, 2, 3};
        if (i == 1) robot.previous = Point{-1, 9};
        robot.home = {i, 2 * i};
        robot.trail = {{1, 1}, {1, 2}};
        auto gear = std::make_unique<Gear>();
        gear->name = "Gear";
        gear->teeth = 12 + i;
        robot.parts.push_back(std::move(gear));
        auto spring = std::make_unique<Spring>();
        spring->name = "Spring";
        spring->stiffness = 0.5f;
        robot.parts.push_back(std::move(spring));
        robot.target = shared;
        robot.sameTarget = shared;
        robot.spare = spare;
        robot.selfie = 3 + i;
        // Keys in an order that sorting would change.
        r.robots.insert_or_assign(i == 0 ? "uid-z" : "uid-a", std::move(robot));
    }
    // Neither bonus is twice its score (that would be 6 and -2), so an after-read rule that
    // wrongly replaced a stored bonus would show.
    r.entries = {{"first", 3, 1}, {"second", -1, 0}};
    r.names = {"a", "", "ü"};
    r.origin = {5, 6};
    return r;
}

namespace {

::testing::AssertionResult SameRobot(const Robot& a, const Robot& b) {
    if (a.name != b.name || a.nickname != b.nickname || a.mood != b.mood || a.color != b.color ||
        a.cardIds != b.cardIds || a.history != b.history || a.previous != b.previous || a.home != b.home ||
        a.trail != b.trail || a.selfie != b.selfie)
        return ::testing::AssertionFailure() << "robot " << a.name << " differs in a plain member";
    if (a.parts.size() != b.parts.size()) return ::testing::AssertionFailure() << "part counts differ";
    // Parts are dereferenced unchecked, so neither list may hold a null. Same() is virtual and
    // also fails when the kinds differ.
    for (size_t i = 0; i < a.parts.size(); ++i)
        if (!a.parts[i]->Same(*b.parts[i]))
            return ::testing::AssertionFailure() << "part " << i << " differs";
    // Comparing the negated pointers first makes sure both are set or both null before either is
    // dereferenced.
    if (!a.target != !b.target || (a.target && *a.target != *b.target))
        return ::testing::AssertionFailure() << "targets differ";
    // Compares object identity, not value: a target read back as two equal copies fails here.
    if ((a.target == a.sameTarget) != (b.target == b.sameTarget))
        return ::testing::AssertionFailure() << "sharing differs";
    if (!a.spare != !b.spare || (a.spare && !a.spare->Same(*b.spare)))
        return ::testing::AssertionFailure() << "spares differ";
    return ::testing::AssertionSuccess();
}

}  // namespace

::testing::AssertionResult SameRecord(const Record& a, const Record& b) {
    if (a.round != b.round || a.stamp != b.stamp || a.running != b.running || a.speed != b.speed ||
        a.none != b.none || a.never != b.never || a.entries != b.entries || a.names != b.names ||
        !a.nothing != !b.nothing || a.origin != b.origin)
        return ::testing::AssertionFailure() << "a plain member differs";
    if (a.robots.size() != b.robots.size()) return ::testing::AssertionFailure() << "robot counts differ";
    auto ia = a.robots.begin();
    // The equal sizes checked above let the end of one map bound both iterators.
    for (auto ib = b.robots.begin(); ib != b.robots.end(); ++ia, ++ib) {
        if (ia->first != ib->first) return ::testing::AssertionFailure() << "key order differs";
        auto same = SameRobot(ia->second, ib->second);
        if (!same) return same;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace gs::test
