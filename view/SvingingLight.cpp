/*
 * Advances a per-lamp clock by frame time and sets local Euler angles from it. At freq 0.5 a full
 * swing takes two seconds; zero amp holds an axis still.
 */
#include "view/SvingingLight.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/Clock.h"
#include "platform/scene/SceneObject.h"

namespace gs {

Utility::RandomFloat SvingingLight::random;

void SvingingLight::Awake() {
    t = random.Next(0.0f, 10.0f);
}

void SvingingLight::Update() {
    t += Clock::Current().DeltaTime();
    const float turn = glm::two_pi<float>() * t;
    Object().SetLocalEulerAngles(
        {amp.x * std::cos(turn * freq.x), amp.y * std::cos(turn * freq.y), amp.z * std::cos(turn * freq.z)});
}

}  // namespace gs
