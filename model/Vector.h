#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace gs {

// An integer grid vector: a position or a heading on the board. `x` is the
// column (growing to the right), `z` the row counted from the near edge. A
// plain value; where a vector may be absent the code uses std::optional<Vector>,
// whose comparisons give the absent-equals-absent rule.
struct Vector {
    int x = 0;
    int z = 0;

    constexpr Vector() = default;
    constexpr Vector(int x, int z) : x(x), z(z) {}
    // From an engine position: x and z rounded half to even, the height ignored.
    explicit Vector(const glm::vec3& position);

    static constexpr Vector forward() { return {0, 1}; }
    static constexpr Vector back() { return {0, -1}; }
    static constexpr Vector right() { return {1, 0}; }
    static constexpr Vector left() { return {-1, 0}; }

    constexpr Vector operator+(Vector o) const { return {x + o.x, z + o.z}; }
    constexpr Vector operator-(Vector o) const { return {x - o.x, z - o.z}; }
    constexpr Vector operator-() const { return {-x, -z}; }
    constexpr bool operator==(const Vector&) const = default;

    // A quarter turn clockwise seen from above: (x, z) -> (z, -x).
    constexpr Vector TurnRight() const { return {z, -x}; }
    // A quarter turn anticlockwise: (x, z) -> (-z, x).
    constexpr Vector TurnLeft() const { return {-z, x}; }
    // |x| + |z|.
    constexpr int ManhattanDistance() const { return (x < 0 ? -x : x) + (z < 0 ? -z : z); }

    // atan2(z, -x) in degrees: left 0, forward 90, right 180, back -90; zero gives 0.
    float Angle() const;

    // The engine position (x, 0, z).
    glm::vec3 AsVector3() const { return {static_cast<float>(x), 0.0f, static_cast<float>(z)}; }
    // The plane vector (x, z).
    glm::vec2 AsVector2() const { return {static_cast<float>(x), static_cast<float>(z)}; }
    // Rotations of Angle() degrees about the vertical, depth and lateral axes.
    glm::quat AsRotationY() const;
    glm::quat AsRotationZ() const;
    glm::quat AsRotationX() const;

    // Two digits at least per component, joined by ":" (03:11, -01:05).
    std::string ToString() const;
    // The components without padding, joined by ":" (3:11).
    std::string TrailToString() const;
};

}  // namespace gs

template <>
struct std::hash<gs::Vector> {
    size_t operator()(const gs::Vector& v) const noexcept { return static_cast<size_t>(v.x + v.z); }
};
