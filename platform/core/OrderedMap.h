#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace gs {

// A dictionary that keeps its keys in order of first insertion, for every map
// whose order can be observed (players, saved maps, firing order). Meant for the
// small maps of the game: lookups are linear.
template <class Key, class Value>
class OrderedMap {
public:
    using value_type = std::pair<Key, Value>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    iterator begin() { return entries.begin(); }
    iterator end() { return entries.end(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }

    size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    void clear() { entries.clear(); }

    iterator find(const Key& key) {
        return std::find_if(entries.begin(), entries.end(),
                            [&](const value_type& e) { return e.first == key; });
    }
    const_iterator find(const Key& key) const {
        return std::find_if(entries.begin(), entries.end(),
                            [&](const value_type& e) { return e.first == key; });
    }
    bool contains(const Key& key) const { return find(key) != entries.end(); }
    // The keys in their order.
    std::vector<Key> keys() const {
        std::vector<Key> result;
        result.reserve(entries.size());
        for (const value_type& entry : entries) result.push_back(entry.first);
        return result;
    }

    // The value of `key`, appended default-constructed when missing.
    Value& operator[](const Key& key) {
        auto it = find(key);
        if (it != entries.end()) return it->second;
        entries.emplace_back(key, Value{});
        return entries.back().second;
    }

    // The value of `key`, or nullptr.
    Value* get(const Key& key) {
        auto it = find(key);
        return it == entries.end() ? nullptr : &it->second;
    }
    const Value* get(const Key& key) const {
        auto it = find(key);
        return it == entries.end() ? nullptr : &it->second;
    }

    // Sets the value of `key`; a new key goes to the end, an existing one keeps its place.
    void insert_or_assign(const Key& key, Value value) { (*this)[key] = std::move(value); }

    // Adds `key` only when it is missing; returns whether it was added.
    bool try_emplace(const Key& key, Value value) {
        if (contains(key)) return false;
        entries.emplace_back(key, std::move(value));
        return true;
    }

    // Removes `key`, keeping the order of the others; returns whether it was there.
    bool erase(const Key& key) {
        auto it = find(key);
        if (it == entries.end()) return false;
        entries.erase(it);
        return true;
    }

    bool operator==(const OrderedMap&) const = default;

private:
    std::vector<value_type> entries;
};

}  // namespace gs
