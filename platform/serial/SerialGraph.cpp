/*
 * Packs typed primitives into the 64 raw bits of a Value, looks up class members and objects, and
 * compares nodes of a record graph held in memory.
 */
#include "platform/serial/SerialGraph.h"

#include <bit>

namespace gs::serial {

Value Value::Int32(int32_t v) {
    // Widening through uint32_t leaves the upper half zero: -1 is kept as 0xFFFFFFFF, without sign
    // extension.
    return Raw(PrimitiveType::Int32, static_cast<uint32_t>(v));
}
Value Value::Int64(int64_t v) {
    return Raw(PrimitiveType::Int64, static_cast<uint64_t>(v));
}
Value Value::Bool(bool v) {
    return Raw(PrimitiveType::Boolean, v ? 1 : 0);
}
Value Value::Single(float v) {
    return Raw(PrimitiveType::Single, std::bit_cast<uint32_t>(v));
}
float Value::AsSingle() const {
    return std::bit_cast<float>(static_cast<uint32_t>(bits));
}

int ClassMeta::Find(std::string_view wanted) const {
    for (size_t i = 0; i < memberNames.size(); ++i)
        if (memberNames[i] == wanted) return static_cast<int>(i);
    return -1;
}

bool Node::operator==(const Node& other) const {
    if (kind != other.kind || values != other.values || text != other.text ||
        elementType != other.elementType)
        return false;
    // Nodes may hold separate descriptions of one class, so contents are compared; a missing one
    // equals only another missing one.
    if (!meta || !other.meta) return meta == other.meta;
    return *meta == *other.meta;
}

const Node* Graph::Find(int32_t id) const {
    auto it = objects.find(id);
    return it == objects.end() ? nullptr : &it->second;
}

}  // namespace gs::serial
