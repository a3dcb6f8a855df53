/*
 * Keeps the binding walk over a graph finite: each object is bracketed by Enter and Leave, texts
 * are counted in TakeText, and the first failure sticks while later ones are dropped.
 */
#include "platform/serial/GraphReader.h"

namespace gs::serial {

const Node* GraphReader::Resolve(const Value& value) const {
    if (value.kind != Value::Kind::Reference && value.kind != Value::Kind::Inline) return nullptr;
    return graph.Find(value.id);
}

// The checks run before any state changes, so a failed Enter must not be paired with Leave, which
// would drop an outer object's mark.
bool GraphReader::Enter(int32_t id) {
    if (inProgress.contains(id)) return Fail("object " + std::to_string(id) + " contains itself");
    if (depth >= kMaxDepth) return Fail("objects nested too deeply");
    const Node* node = graph.Find(id);
    // An array of 10 values costs 11. Leave gives nothing back, so binding it again pays again.
    const size_t cost = 1 + (node ? node->values.size() : 0);
    if (cost > budget) return Fail("too many objects to bind");
    budget -= cost;
    ++depth;
    inProgress.insert(id);
    return true;
}

void GraphReader::Leave(int32_t id) {
    inProgress.erase(id);
    --depth;
}

std::shared_ptr<void> GraphReader::Shared(int32_t id, std::type_index type) {
    auto it = shared.find(id);
    if (it == shared.end()) return nullptr;
    if (it->second.first != type) {
        Fail("object " + std::to_string(id) + " is referenced as two types");
        return nullptr;
    }
    return it->second.second;
}

void GraphReader::RememberShared(int32_t id, std::type_index type, std::shared_ptr<void> object) {
    shared.insert_or_assign(id, std::make_pair(type, std::move(object)));
}

bool GraphReader::TakeText(const Node& node, std::string& out) {
    // textBytes never passes the cap, so this subtraction cannot wrap.
    if (node.text.size() > kMaxTextBytes - textBytes) return Fail("too much text");
    textBytes += node.text.size();
    out = node.text;
    return true;
}

bool GraphReader::Fail(std::string why) {
    if (error.empty()) error = std::move(why);
    return false;
}

}  // namespace gs::serial
