/*
 * Steps an object's scale or rotation once per frame from the clock's delta time, then sets the
 * exact end value, because the summed steps rarely land on it.
 */
#include "ui/EndScreenMotion.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Clock.h"
#include "platform/scene/SceneObject.h"

namespace gs {

Routine EndScreenMotion::WaitForScale(Handle<SceneObject> object, glm::vec3 target, float time) {
    if (!object) co_return;
    // Worked out once from the starting scale: 0 to 1 in 0.5 s gives 2 per second. With a time of
    // 0 the loop is skipped and the target is set at once.
    const glm::vec3 speed = time > 0.0f ? (target - object->LocalScale()) / time : glm::vec3(0.0f);
    const double start = Clock::Current().Time();
    while (Clock::Current().Time() - start < time) {
        object->SetLocalScale(object->LocalScale() + speed * Clock::Current().DeltaTime());
        co_await NextFrame();
        // The object may be destroyed during the wait, so the handle is tested before its next
        // use.
        if (!object) co_return;
    }
    object->SetLocalScale(target);
}

Routine EndScreenMotion::WaitForSpin(Handle<SceneObject> object, float spins, float time) {
    if (!object) co_return;
    const glm::quat start = object->LocalRotation();
    const float degreesPerSecond = time > 0.0f ? spins * 360.0f / time : 0.0f;
    const double begin = Clock::Current().Time();
    while (Clock::Current().Time() - begin < time) {
        const float step = degreesPerSecond * Clock::Current().DeltaTime();
        object->SetLocalRotation(object->LocalRotation() *
                                 glm::angleAxis(glm::radians(step), glm::vec3(0.0f, 0.0f, 1.0f)));
        co_await NextFrame();
        if (!object) co_return;
    }
    object->SetLocalRotation(start);
}

}  // namespace gs
