/*
 * Makes the two marker values, looks up dotted paths in nested maps, and measures and compares
 * values. Lookup and depth both go through the typed accessors, whose null result tells them that
 * a value is no map or list.
 */
#include "platform/cloud/CloudValue.h"

#include <algorithm>

namespace gs {

// The marker's type is private, so code outside the class gets one through this factory.
CloudValue CloudValue::ServerTimestamp() {
    CloudValue marker;
    marker.value = ServerTimestampMarker{};
    return marker;
}

CloudValue CloudValue::DeleteField() {
    CloudValue marker;
    marker.value = DeleteFieldMarker{};
    return marker;
}

const CloudValue* CloudValue::Find(std::string_view fieldPath) const {
    const CloudMap* map = AsMap();
    return map ? Find(*map, fieldPath) : nullptr;
}

// For "a.b" the first round finds "a" and steps into its map, and the second finds "b" and returns
// it. A key that itself contains '.' cannot be reached this way. The result points into `fields`,
// so it lasts only as long as that entry.
const CloudValue* CloudValue::Find(const CloudMap& fields, std::string_view fieldPath) {
    const CloudMap* map = &fields;
    while (true) {
        const size_t dot = fieldPath.find('.');
        // Without a dot left, npos as the length takes the whole remaining text.
        auto it = map->find(fieldPath.substr(0, dot));
        if (it == map->end()) return nullptr;
        if (dot == std::string_view::npos) return &it->second;
        map = it->second.AsMap();
        if (!map) return nullptr;
        fieldPath.remove_prefix(dot + 1);
    }
}

// An empty list or map counts 1, like a plain value; a map holding a list of one integer counts 3.
int CloudValue::Depth() const {
    int inner = 0;
    if (const CloudList* list = AsList()) {
        for (const CloudValue& item : *list) inner = std::max(inner, item.Depth());
    } else if (const CloudMap* map = AsMap()) {
        for (const auto& [key, item] : *map) inner = std::max(inner, item.Depth());
    }
    return 1 + inner;
}

const char* CloudValue::TypeName(Type type) {
    switch (type) {
        case Type::NULL_VALUE:
            return "null";
        case Type::BOOL:
            return "bool";
        case Type::INTEGER:
            return "integer";
        case Type::DOUBLE:
            return "double";
        case Type::TEXT:
            return "text";
        case Type::TIMESTAMP:
            return "time stamp";
        case Type::LIST:
            return "list";
        case Type::MAP:
            return "map";
        case Type::SERVER_TIMESTAMP:
            return "server time stamp marker";
        case Type::DELETE_FIELD:
            return "delete marker";
    }
    return "unknown";
}

// The variant compares the held type first, so integer 1 and double 1.0 are unequal.
bool CloudValue::operator==(const CloudValue& other) const {
    return value == other.value;
}

}  // namespace gs
