#pragma once

#include <type_traits>
#include <unordered_map>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"

namespace gs {

class SceneObject;

// The correspondence between an original object tree and its copy, handed to
// every copied component so that handles into the original tree can follow it
// to the copy (handles to things outside the tree stay as they are).
class CloneMap {
public:
    void Add(const SceneObject* original, SceneObject* copy) { objects[original] = copy; }
    void Add(const Component* original, Component* copy) { components[original] = copy; }

    // The copy of `original`, or null when it is not part of the copied tree.
    SceneObject* Find(const SceneObject* original) const {
        auto it = objects.find(original);
        return it == objects.end() ? nullptr : it->second;
    }
    Component* Find(const Component* original) const {
        auto it = components.find(original);
        return it == components.end() ? nullptr : it->second;
    }

    // Points `handle` at the copy of its target when the target was copied.
    template <class T>
    void Remap(Handle<T>& handle) const {
        T* target = handle.Get();
        if (!target) return;
        if constexpr (std::is_base_of_v<SceneObject, T>) {
            if (SceneObject* copy = Find(static_cast<const SceneObject*>(target)))
                handle = Handle<T>(static_cast<T*>(copy));
        } else {
            if (Component* copy = Find(static_cast<const Component*>(target)))
                if (T* typed = dynamic_cast<T*>(copy)) handle = Handle<T>(typed);
        }
    }

private:
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;
};

}  // namespace gs
