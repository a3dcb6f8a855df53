#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace gs {

// The shared flag that tells handles whether a scene object or a component still
// exists. Its owner clears it when it is destroyed; handles only read it.
struct Lifetime {
    bool alive = true;
};

// A non-owning reference to a scene object or a component that reads as empty
// once its target has been destroyed. Cross-references between scene things are
// handles, never raw pointers. A handle may be declared, copied, compared and
// read with a forward-declared T; only making one from a pointer alone needs T
// whole.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    // A handle to `target` (empty when `target` is null).
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(U* target) {
        if (target) {
            pointer = target;
            life = target->LifetimeToken();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(U& target) : Handle(&target) {}
    // A handle to `target` that reads `lifetime`; T may be only declared here.
    Handle(T* target, std::shared_ptr<const Lifetime> lifetime)
        : pointer(target), life(target ? std::move(lifetime) : nullptr) {}
    // Converts a handle of a derived type.
    template <class U>
    requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>) Handle(const Handle<U>& other)
        : pointer(other.pointer), life(other.life) {}

    // The target, or null once it has been destroyed (or when the handle is empty).
    T* Get() const { return life && life->alive ? pointer : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Empties the handle.
    void Reset() {
        pointer = nullptr;
        life.reset();
    }

    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    template <class U>
    friend class Handle;

    T* pointer = nullptr;
    std::shared_ptr<const Lifetime> life;
};

}  // namespace gs
