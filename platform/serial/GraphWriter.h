#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/serial/SerialGraph.h"

namespace gs::serial {

// Builds the graph of one record from its objects, in the order the record
// stream wants: the root gets id 1 and the library id 2, every other object the
// next free id when it is first met. Objects that a member references are queued
// and filled in first-in first-out order after the object that references them,
// each becoming a top-level record; texts and value types are written in place.
// The schema codecs drive it; it knows no game class.
class GraphWriter {
public:
    static constexpr int32_t kRootId = 1;
    static constexpr int32_t kLibraryId = 2;

    // Fills the node of one object.
    using Fill = std::function<bool(GraphWriter&, Node&)>;

    explicit GraphWriter(std::string libraryName) : libraryName(std::move(libraryName)) {}

    // The graph whose root `fillRoot` fills, or none when some object could not
    // be written (Error() says why).
    std::optional<Graph> Build(const Fill& fillRoot);

    // "Name, Library" for a game class name.
    std::string Qualified(std::string_view name) const;

    // A text written in place.
    Value Text(const std::string& text);
    // A reference to an object filled later at the top level.
    Value Queue(Fill fill);
    // Like Queue, but an object already queued under `identity` is referenced again.
    Value QueueShared(const void* identity, Fill fill);
    // An object written in place (a value type); `fill` runs at once.
    Value InPlace(const Fill& fill);

    // The shared description of the class `name`, made by `make` the first time.
    std::shared_ptr<const ClassMeta> Meta(const std::string& name, const std::function<ClassMeta()>& make);

    // Marks the build as failed; returns false for convenience.
    bool Fail(std::string why);
    // Why the build failed; empty while it goes well.
    const std::string& Error() const { return error; }

private:
    int32_t NextId() { return nextId++; }

    std::string libraryName;
    Graph graph;
    int32_t nextId = 3;
    std::deque<std::pair<int32_t, Fill>> queue;
    std::unordered_map<const void*, int32_t> shared;
    std::unordered_map<std::string, std::shared_ptr<const ClassMeta>> metas;
    std::string error;
};

}  // namespace gs::serial
