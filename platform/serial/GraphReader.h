#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

#include "platform/serial/SerialGraph.h"

namespace gs::serial {

// Walks a decoded graph while the schema codecs bind it to objects. It resolves
// values to nodes and keeps the walk bounded. An object that several members
// reference (files written by other programs share empty arrays, positions and
// lists) is bound again for each of them, except where the member is a shared
// pointer, which binds it once and hands it out again; an object that refers
// back into itself is a failure. Every object bound, and every element of an
// array bound, counts against a budget for the whole walk, so repeated
// references cannot multiply the work, and the binding depth is capped.
class GraphReader {
public:
    static constexpr int kMaxDepth = 64;
    // Most text bytes a walk hands out in all.
    static constexpr size_t kMaxTextBytes = 64u << 20;
    // Objects and array elements a walk binds in all, unless told otherwise.
    static constexpr size_t kDefaultBudget = 1u << 22;

    explicit GraphReader(const Graph& graph, size_t budget = kDefaultBudget) : graph(graph), budget(budget) {}

    // The node a reference or in-place value names, or nullptr (null, raw value, missing id).
    const Node* Resolve(const Value& value) const;

    // Starts binding the object `id`: fails when it is still being bound (a
    // cycle), when the walk is too deep or when the budget is spent.
    bool Enter(int32_t id);
    // Ends binding the object `id`.
    void Leave(int32_t id);

    // A shared object already bound under `id` as `type`; nullptr when none.
    // Fails the walk when `id` was bound as another type.
    std::shared_ptr<void> Shared(int32_t id, std::type_index type);
    void RememberShared(int32_t id, std::type_index type, std::shared_ptr<void> object);

    // Copies the text of a string node into `out`, counting it against the
    // text budget (a file cannot make one long text stand for many copies).
    bool TakeText(const Node& node, std::string& out);

    // Marks the walk as failed; returns false for convenience.
    bool Fail(std::string why);
    // Adds where the failure happened ("Class.member") to the reason.
    void Trail(const std::string& where) { error += " in " + where; }
    // Why the walk failed; empty while it goes well.
    const std::string& Error() const { return error; }

private:
    const Graph& graph;
    std::unordered_set<int32_t> inProgress;
    std::unordered_map<int32_t, std::pair<std::type_index, std::shared_ptr<void>>> shared;
    int depth = 0;
    size_t budget = 0;
    size_t textBytes = 0;
    std::string error;
};

}  // namespace gs::serial
