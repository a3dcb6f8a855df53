#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace gs {

class Scene;
class SceneRuntime;

// A named thing in a scene: a node of the scene tree with ordered children, a
// tag, a layer, an active flag, a pose relative to its parent and a list of
// components. It is active in the hierarchy when it and all its parents are
// active and its scene runs; only then do its components receive updates.
//
// Poses follow the engine convention: left-handed, Y up, X right, Z forward;
// a positive turn about Y is clockwise seen from above; Euler angles are in
// degrees and applied Z first, then X, then Y.
//
// Objects are created and destroyed through their runtime (or AddChild); a
// parent owns its children and a scene owns its root objects.
class SceneObject {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    // The object's name (not unique; finds return the first match).
    const std::string& Name() const { return name; }
    void SetName(std::string newName) { name = std::move(newName); }

    // A free label that finds can look for ("Pawn", "BoardSmoke"); empty by default.
    std::string tag;
    // The layer number, for rendering and physics masks (0 is the default layer).
    int layer = 0;

    // The runtime this object lives in.
    SceneRuntime& Runtime() const { return *runtime; }
    // The scene whose tree holds this object (null for an object being destroyed).
    Scene* GetScene() const;

    // The object's own active flag.
    bool ActiveSelf() const { return activeSelf; }
    // True when the object, all its parents and its scene are active and running.
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    // Activates or deactivates the object; components of the subtree get their
    // Awake, OnEnable or OnDisable as their state changes.
    void SetActive(bool active);
    // True once Destroy has been asked for (the object goes at the end of the frame).
    bool IsDestroyPending() const { return destroyPending; }

    // The parent, or null for a root object.
    SceneObject* Parent() const { return parent; }
    // The root of this object's tree.
    SceneObject& Root();
    // Direct children, in order.
    int ChildCount() const { return static_cast<int>(children.size()); }
    SceneObject& Child(int index) const { return *children[index]; }
    // The first direct child called `childName`, or null.
    SceneObject* FindChild(std::string_view childName) const;
    // Creates a new child at the end of the children.
    SceneObject& AddChild(std::string childName);
    // Moves this object under `newParent` (null: a root of its own scene),
    // keeping its world pose when `keepWorldPose` is set. Refused for a parent
    // inside this object's own subtree.
    void SetParent(SceneObject* newParent, bool keepWorldPose = true);
    // The place of this object among its siblings, and a move to another place.
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // True when `other` is this object or one of its descendants.
    bool IsAncestorOf(const SceneObject& other) const;

    // Attaches a new T made from `args`; it wakes at once when the object is active.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    // The first component of type T on this object, or null.
    template <class T>
    T* GetComponent() const;
    // Every T on this object, in order.
    template <class T>
    std::vector<T*> GetComponents() const;
    // The first T on this object or its descendants, depth first (active objects
    // only unless `includeInactive`).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    // Every T on this object and its descendants, depth first.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The first T on this object or its parents, nearest first.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    // The attached components, in order of attachment.
    int ComponentCount() const { return static_cast<int>(components.size()); }
    Component& ComponentAt(int index) const { return *components[index]; }

    // Calls `visit` for this object and its descendants in depth-first order.
    template <class F>
    void ForEachInTree(F&& visit, bool includeInactive = true);

    // Local pose, relative to the parent.
    glm::vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(const glm::vec3& position) {
        localPosition = position;
        Moved();
    }
    glm::quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(const glm::quat& rotation);
    glm::vec3 LocalScale() const { return localScale; }
    void SetLocalScale(const glm::vec3& scale) {
        localScale = scale;
        Moved();
    }
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World pose.
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    // The product of the local scales up to the root (exact for unrotated chains).
    glm::vec3 LossyScale() const;
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    // Directions of the local axes in the world.
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    // Translation * rotation * scale of the local pose, and its product with the parents'.
    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    // A point of this object's space in world space, and back.
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    // A direction turned by the world rotation (no scale), and back.
    glm::vec3 TransformDirection(const glm::vec3& direction) const { return Rotation() * direction; }
    glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;

    // Moves by `offset` in world space.
    void Translate(const glm::vec3& offset) { SetPosition(Position() + offset); }
    // Turns by Euler angles in degrees about the local axes.
    void Rotate(const glm::vec3& degrees);

    // A number that grows whenever this object's local pose, its parent or its
    // scene changes, larger than any stamp given before: the object's world
    // pose (or scene) can only have changed when the largest stamp of it and
    // its parents did.
    uint64_t PoseStamp() const { return poseStamp; }
    // The largest stamp of this object and its parents.
    uint64_t WorldPoseStamp() const;

    // The flag that handles to this object read.
    const std::shared_ptr<Lifetime>& LifetimeToken() const { return life; }

private:
    friend class SceneRuntime;
    friend class Scene;

    SceneObject(SceneRuntime& runtime, std::string name);

    void AttachComponent(std::unique_ptr<Component> component);
    static bool IsActive(const SceneObject* object);
    // Gives the object a new pose stamp.
    void Moved();

    SceneRuntime* runtime;
    std::string name;
    std::shared_ptr<Lifetime> life;
    SceneObject* parent = nullptr;
    // Set on root objects only.
    Scene* scene = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool destroyPending = false;
    bool destroyed = false;

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    uint64_t poseStamp = 0;
};

// Euler angles of the engine in degrees (Z, then X, then Y) to a rotation, and back
// (each angle of the result in [0, 360)).
glm::quat EulerRotation(const glm::vec3& degrees);
glm::vec3 EulerAngles(const glm::quat& rotation);

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    AttachComponent(std::move(component));
    return added;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& component : components)
        if (!component->destroyed)
            if (T* found = dynamic_cast<T*>(component.get())) return found;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components)
        if (!component->destroyed)
            if (T* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    return found;
}

template <class F>
void SceneObject::ForEachInTree(F&& visit, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy) return;
    visit(*this);
    for (size_t i = 0; i < children.size(); ++i) children[i]->ForEachInTree(visit, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (const auto& child : children)
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    const_cast<SceneObject*>(this)->ForEachInTree(
        [&](SceneObject& object) {
            for (T* match : object.GetComponents<T>()) found.push_back(match);
        },
        includeInactive);
    return found;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const SceneObject* object = this; object; object = object->parent) {
        if (!includeInactive && !object->activeInHierarchy) continue;
        if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace gs
