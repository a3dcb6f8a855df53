#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gs {

// Creates objects of one family (a base class) from their class names: layouts,
// instruction cards, equipment, puzzle levels. A family fills its registry on
// first use through a static `RegisterKinds(ClassRegistry<Base>&)` of the base
// class, when it has one; higher layers may add kinds of their own at start-up.
// Safe to query from several threads.
template <class Base>
class ClassRegistry {
public:
    using Factory = std::function<std::unique_ptr<Base>()>;

    // The registry of the family `Base`.
    static ClassRegistry& Global() {
        static ClassRegistry registry = [] {
            ClassRegistry r;
            if constexpr (requires { Base::RegisterKinds(r); }) Base::RegisterKinds(r);
            return r;
        }();
        return registry;
    }

    ClassRegistry() = default;
    ClassRegistry(ClassRegistry&& other) noexcept : entries(std::move(other.entries)) {}

    // Registers `name` with a factory; a second registration of a name replaces the first.
    void Add(std::string name, Factory factory) {
        std::unique_lock lock(mutex);
        for (auto& entry : entries) {
            if (entry.first == name) {
                entry.second = std::move(factory);
                return;
            }
        }
        entries.emplace_back(std::move(name), std::move(factory));
    }

    // Registers the default-constructible class `Kind` under `name`.
    template <class Kind>
    void Add(std::string name) {
        Add(std::move(name), [] { return std::unique_ptr<Base>(std::make_unique<Kind>()); });
    }

    // A new object of the class called `name`, or nullptr when no class has that name.
    std::unique_ptr<Base> Create(std::string_view name) const {
        std::shared_lock lock(mutex);
        for (const auto& entry : entries)
            if (entry.first == name) return entry.second();
        return nullptr;
    }

    bool Has(std::string_view name) const {
        std::shared_lock lock(mutex);
        for (const auto& entry : entries)
            if (entry.first == name) return true;
        return false;
    }

    // Every registered name, in order of registration.
    std::vector<std::string> Names() const {
        std::shared_lock lock(mutex);
        std::vector<std::string> names;
        for (const auto& entry : entries) names.push_back(entry.first);
        return names;
    }

private:
    mutable std::shared_mutex mutex;
    std::vector<std::pair<std::string, Factory>> entries;
};

}  // namespace gs
