/*
 * Checks grid vectors in their text forms, their rounding from engine positions, their headings
 * and quarter turns, and their behaviour inside std::optional. The tests are tables or single
 * comparisons on fresh values, so they share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <optional>

#include "model/RotationMatrix.h"
#include "model/Vector.h"

namespace gs {
namespace {

TEST(Vector, TextForms) {
    // The first form pads each number to two digits with the sign outside, so -1 becomes -01, and
    // the second does not pad. Longer numbers such as 100 are not cut.
    struct Case {
        Vector v;
        const char* text;
        const char* trail;
    } cases[] = {{{3, 11}, "03:11", "3:11"},
                 {{-1, 5}, "-01:05", "-1:5"},
                 {{0, 0}, "00:00", "0:0"},
                 {{-12, 100}, "-12:100", "-12:100"}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.v.ToString(), c.text);
        EXPECT_EQ(c.v.TrailToString(), c.trail);
    }
}

TEST(Vector, FromEnginePositionRoundsHalfToEven) {
    struct Case {
        float x, z;
        Vector expected;
    } cases[] = {{2.5f, 3.5f, {2, 4}}, {-2.5f, -0.5f, {-2, 0}}, {1.49f, 7.51f, {1, 8}}, {0.5f, 1.5f, {0, 2}}};
    // The height of 9 must leave no trace in the result. Halves go to the even neighbour: 2.5
    // gives 2, 3.5 gives 4 and -0.5 gives 0.
    for (const auto& c : cases) EXPECT_EQ(Vector(glm::vec3(c.x, 9.0f, c.z)), c.expected) << c.x << "," << c.z;
}

TEST(Vector, AnglesAndTurns) {
    EXPECT_FLOAT_EQ(Vector::left().Angle(), 0.0f);
    EXPECT_FLOAT_EQ(Vector::forward().Angle(), 90.0f);
    EXPECT_FLOAT_EQ(Vector::right().Angle(), 180.0f);
    // Angles below zero stay negative, so back is -90 and not 270. The zero vector has no heading
    // and reports 0.
    EXPECT_FLOAT_EQ(Vector::back().Angle(), -90.0f);
    EXPECT_FLOAT_EQ(Vector(0, 0).Angle(), 0.0f);

    EXPECT_EQ(Vector::forward().TurnRight(), Vector::right());
    EXPECT_EQ(Vector::forward().TurnLeft(), Vector::left());
    EXPECT_EQ(-Vector::forward(), Vector::back());
    EXPECT_EQ(RotationMatrix::left() * Vector::forward(), Vector::left());
    EXPECT_EQ(RotationMatrix::right() * Vector::forward(), Vector::right());
    Vector heading = Vector::right();
    // Four quarter turns in whole numbers must come back to the start exactly, with no rounding
    // drift.
    for (int i = 0; i < 4; ++i) heading = RotationMatrix::left() * heading;
    EXPECT_EQ(heading, Vector::right());
    EXPECT_EQ(RotationMatrix::left() * RotationMatrix::right(), RotationMatrix::forward());
    EXPECT_EQ((Vector{3, -4}).ManhattanDistance(), 7);
}

TEST(Vector, AbsentVectorsCompareAsValues) {
    std::optional<Vector> none1, none2, zero = Vector(0, 0);
    EXPECT_TRUE(none1 == none2);
    // An absent vector differs from the zero vector, so "no position" cannot be mistaken for cell
    // 0:0.
    EXPECT_FALSE(none1 == zero);
    EXPECT_TRUE(zero == Vector(0, 0));
    EXPECT_EQ(std::hash<Vector>{}(Vector(2, 3)), 5u);
}

}  // namespace
}  // namespace gs
