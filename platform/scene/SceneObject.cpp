/*
 * Keeps one node of the scene tree: its local pose, its place among its siblings and the world
 * values derived from both. World values are not stored; getters walk up the parents and combine
 * local values, while world setters convert back into the parent's space first. A change of pose
 * or parent takes a new number from one shared counter, which readers compare to notice movement.
 * Changes of place hand the owning pointer from one list to another and then report to the
 * runtime.
 */
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneRuntime.h"

namespace gs {

namespace {

// Brings an angle into [0, 360). fmod keeps the sign of its input, so -450 gives -90 and then 270.
// For a tiny negative such as -1e-9, adding 360 rounds to exactly 360, which the last test turns
// into 0.
float WrapDegrees(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f) a = 0;
    return a;
}

// An axis where b is zero passes a through, so a flattened parent gives a finite result: (6, 4, 2)
// by (2, 0, 1) is (3, 4, 2).
glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 result;
    for (int i = 0; i < 3; ++i) result[i] = b[i] == 0 ? a[i] : a[i] / b[i];
    return result;
}

}  // namespace

glm::quat EulerRotation(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 EulerAngles(const glm::quat& rotation) {
    // The matrix of Ry * Rx * Rz; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // In this matrix m[2][1] is -sin(x). Rounding can push it just past 1, where asin would return
    // NaN.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y;
    float z;
    // Both arguments of each atan2 carry the factor cos(x), which is positive here and cancels.
    // Close to vertical, within about 0.26 degrees, that factor nears zero and the angles would be
    // mostly rounding noise.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: Y and Z turn about the same axis; put it all in Y.
        y = std::atan2(-m[0][2], m[0][0]);
        // At x = 90 only y - z can be recovered: y = 50, z = 20 comes back as y = 30, z = 0, the
        // same rotation.
        z = 0;
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

SceneObject::SceneObject(SceneRuntime& runtime, std::string name)
    : runtime(&runtime), name(std::move(name)), life(std::make_shared<Lifetime>()) {
    Moved();
}

void SceneObject::Moved() {
    // Shared by every runtime, so that stamps never repeat; scenes live on
    // main threads, but tests run runtimes on several.
    static std::atomic<uint64_t> last{0};
    // Relaxed order is enough, as only the number itself must be unique. The + 1 makes the first
    // stamp 1, apart from the field's initial 0.
    poseStamp = last.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint64_t SceneObject::WorldPoseStamp() const {
    uint64_t stamp = poseStamp;
    // Moving a parent does not stamp its children, so the chain is searched: stamp 7 under a
    // parent stamped 12 reports 12.
    for (const SceneObject* at = parent; at; at = at->parent) stamp = std::max(stamp, at->poseStamp);
    return stamp;
}

SceneObject::~SceneObject() {
    life->alive = false;
    // Children and components go with their owner.
    children.clear();
    components.clear();
}

Scene* SceneObject::GetScene() const {
    const SceneObject* object = this;
    while (object->parent) object = object->parent;
    return object->scene;
}

SceneObject& SceneObject::Root() {
    SceneObject* object = this;
    while (object->parent) object = object->parent;
    return *object;
}

// Reads the parent's stored flag instead of walking up, so parents must be settled before their
// children; RefreshTree visits them in that order. A root depends on its scene, and without a
// running scene it is inactive.
bool SceneObject::IsActive(const SceneObject* object) {
    if (!object->activeSelf) return false;
    if (object->parent) return object->parent->activeInHierarchy;
    return object->scene && object->scene->IsRunning();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf == active) return;
    activeSelf = active;
    runtime->RefreshTree(*this);
}

SceneObject* SceneObject::FindChild(std::string_view childName) const {
    for (const auto& child : children)
        if (child->name == childName) return child.get();
    return nullptr;
}

SceneObject& SceneObject::AddChild(std::string childName) {
    return runtime->CreateObject(std::move(childName), this);
}

bool SceneObject::IsAncestorOf(const SceneObject& other) const {
    for (const SceneObject* object = &other; object; object = object->parent)
        if (object == this) return true;
    return false;
}

// World pose and scene are read while the old parent chain still stands, then the object changes
// owner, and only then is the pose converted into the new parent's space. Activation comes last,
// so callbacks see the final place.
void SceneObject::SetParent(SceneObject* newParent, bool keepWorldPose) {
    if (destroyed) return;
    if (newParent == parent && newParent) return;
    if (!newParent && !parent) return;  // already a root of its scene
    // A parent inside this subtree would close a loop cut off from its scene; IsAncestorOf also
    // counts the object itself.
    if (newParent && (IsAncestorOf(*newParent) || newParent->runtime != runtime)) {
        Log::Error("Scene: cannot put " + name + " under " + newParent->name);
        return;
    }
    const glm::vec3 position = Position();
    const glm::quat rotation = Rotation();
    const glm::vec3 scale = LossyScale();
    Scene* ownScene = GetScene();

    std::vector<std::unique_ptr<SceneObject>>& from = parent ? parent->children : scene->roots;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& o) { return o.get() == this; });
    std::unique_ptr<SceneObject> self = std::move(*it);
    from.erase(it);
    if (newParent) {
        parent = newParent;
        scene = nullptr;
        newParent->children.push_back(std::move(self));
        Moved();
    } else {
        // A detached object stays in its scene, as a root.
        parent = nullptr;
        scene = ownScene ? ownScene : &runtime->RootSceneForNewObjects();
        scene->roots.push_back(std::move(self));
        Moved();
    }
    runtime->TreeChanged();
    if (keepWorldPose) {
        SetPositionAndRotation(position, rotation);
        localScale = parent ? SafeDivide(scale, parent->LossyScale()) : scale;
        Moved();
    }
    runtime->RefreshTree(*this);
}

int SceneObject::SiblingIndex() const {
    const auto& list = parent ? parent->children : scene->roots;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void SceneObject::SetSiblingIndex(int index) {
    if (!parent && !scene) return;
    auto& list = parent ? parent->children : scene->roots;
    const int from = SiblingIndex();
    // The index is the place in the finished order, since the object is taken out before it is put
    // back: moving A to 2 in A B C D gives B C A D. Values beyond either end go to that end.
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto self = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(self));
    runtime->TreeChanged();
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& attached = *component;
    // The owner and the list entry must be in place before OnAttached, which may run Awake and
    // OnEnable at once.
    attached.object = this;
    components.push_back(std::move(component));
    runtime->OnAttached(attached);
}

void SceneObject::SetLocalRotation(const glm::quat& rotation) {
    localRotation = glm::normalize(rotation);
    Moved();
}

glm::vec3 SceneObject::LocalEulerAngles() const {
    return gs::EulerAngles(localRotation);
}

void SceneObject::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation = EulerRotation(degrees);
    Moved();
}

glm::vec3 SceneObject::Position() const {
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void SceneObject::SetPosition(const glm::vec3& position) {
    localPosition = parent ? parent->InverseTransformPoint(position) : position;
    Moved();
}

glm::quat SceneObject::Rotation() const {
    return parent ? parent->Rotation() * localRotation : localRotation;
}

void SceneObject::SetRotation(const glm::quat& rotation) {
    // Solves parent * local = wanted for local. Quaternion products do not commute, so the inverse
    // has to stand on the left.
    localRotation = glm::normalize(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
    Moved();
}

glm::vec3 SceneObject::EulerAngles() const {
    return gs::EulerAngles(Rotation());
}

void SceneObject::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerRotation(degrees));
}

glm::vec3 SceneObject::LossyScale() const {
    return parent ? parent->LossyScale() * localScale : localScale;
}

void SceneObject::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::mat4 SceneObject::LocalMatrix() const {
    return glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
           glm::scale(glm::mat4(1.0f), localScale);
}

glm::mat4 SceneObject::LocalToWorldMatrix() const {
    return parent ? parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::mat4 SceneObject::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 SceneObject::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 SceneObject::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 SceneObject::InverseTransformDirection(const glm::vec3& direction) const {
    return glm::inverse(Rotation()) * direction;
}

void SceneObject::Rotate(const glm::vec3& degrees) {
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // the parent's.
    SetLocalRotation(localRotation * EulerRotation(degrees));
}

}  // namespace gs
