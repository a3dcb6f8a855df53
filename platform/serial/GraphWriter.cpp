/*
 * Builds a graph breadth first: Build fills the root, whose fill hands out ids and queues further
 * objects, then drains the queue, where each fill may queue more. Texts and in-place objects enter
 * the graph during the call that writes them, queued ones when their turn comes. Build resets this
 * state, so ids and shared identities hold for one build.
 */
#include "platform/serial/GraphWriter.h"

namespace gs::serial {

std::optional<Graph> GraphWriter::Build(const Fill& fillRoot) {
    graph = Graph{};
    graph.rootId = kRootId;
    graph.libraries.emplace_back(kLibraryId, libraryName);
    nextId = 3;
    queue.clear();
    shared.clear();
    metas.clear();
    error.clear();

    Node root;
    if (!fillRoot(*this, root)) return std::nullopt;
    graph.objects[kRootId] = std::move(root);
    graph.topLevel.push_back(kRootId);
    while (!queue.empty()) {
        // The entry is moved out and popped before its fill runs, because the fill can append to
        // the same queue.
        auto [id, fill] = std::move(queue.front());
        queue.pop_front();
        Node node;
        if (!fill(*this, node)) return std::nullopt;
        graph.objects[id] = std::move(node);
        graph.topLevel.push_back(id);
    }
    // A fill can return true after a nested failure, such as InPlace returning null, so the
    // recorded error decides too.
    if (!error.empty()) return std::nullopt;
    return std::move(graph);
}

std::string GraphWriter::Qualified(std::string_view name) const {
    std::string q(name);
    q += ", ";
    q += libraryName;
    return q;
}

Value GraphWriter::Text(const std::string& text) {
    int32_t id = NextId();
    Node node;
    node.kind = Node::Kind::String;
    node.text = text;
    graph.objects[id] = std::move(node);
    return Value::InlineObject(id);
}

Value GraphWriter::Queue(Fill fill) {
    int32_t id = NextId();
    queue.emplace_back(id, std::move(fill));
    return Value::Ref(id);
}

Value GraphWriter::QueueShared(const void* identity, Fill fill) {
    auto it = shared.find(identity);
    if (it != shared.end()) return Value::Ref(it->second);
    Value ref = Queue(std::move(fill));
    // Registered before the object is filled, so an object that refers back to itself gets this id
    // instead of being queued forever.
    shared.emplace(identity, ref.id);
    return ref;
}

Value GraphWriter::InPlace(const Fill& fill) {
    int32_t id = NextId();
    Node node;
    if (!fill(*this, node)) {
        Fail("an object written in place failed");
        return Value::Null();
    }
    graph.objects[id] = std::move(node);
    return Value::InlineObject(id);
}

std::shared_ptr<const ClassMeta> GraphWriter::Meta(const std::string& name,
                                                   const std::function<ClassMeta()>& make) {
    auto it = metas.find(name);
    if (it != metas.end()) return it->second;
    auto meta = std::make_shared<const ClassMeta>(make());
    metas.emplace(name, meta);
    return meta;
}

bool GraphWriter::Fail(std::string why) {
    if (error.empty()) error = std::move(why);
    return false;
}

}  // namespace gs::serial
