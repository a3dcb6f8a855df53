/*
 * Rounds engine positions to grid cells, turns a grid heading into an angle or a rotation, and
 * prints vectors as text. The three rotations take their amount from Angle() and differ only in
 * the axis.
 */
#include "model/Vector.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace gs {

namespace {
std::string TwoDigits(int value) {
    char text[16];
    // The sign is printed apart because %02d counts it in the width: -1 would come out as "-1"
    // instead of "-01".
    std::snprintf(text, sizeof text, "%s%02d", value < 0 ? "-" : "", std::abs(value));
    return text;
}
}  // namespace

Vector::Vector(const glm::vec3& position)
    : x(static_cast<int>(std::nearbyint(position.x))), z(static_cast<int>(std::nearbyint(position.z))) {}

float Vector::Angle() const {
    if (x == 0 && z == 0) return 0.0f;
    return static_cast<float>(std::atan2(static_cast<double>(z), static_cast<double>(-x)) * 180.0 / M_PI);
}

glm::quat Vector::AsRotationY() const {
    return glm::angleAxis(glm::radians(Angle()), glm::vec3(0, 1, 0));
}
glm::quat Vector::AsRotationZ() const {
    return glm::angleAxis(glm::radians(Angle()), glm::vec3(0, 0, 1));
}
glm::quat Vector::AsRotationX() const {
    return glm::angleAxis(glm::radians(Angle()), glm::vec3(1, 0, 0));
}

std::string Vector::ToString() const {
    return TwoDigits(x) + ":" + TwoDigits(z);
}

std::string Vector::TrailToString() const {
    return std::to_string(x) + ":" + std::to_string(z);
}

}  // namespace gs
