#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/serial/Nrbf.h"

namespace gs::serial {

// The type of one class member or of the elements of an object array: its kind
// and the extra information that goes with it (a primitive type code, or a class
// name and, for game classes, the library id).
struct MemberType {
    BinaryType binaryType = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::None;
    std::string typeName;
    int32_t libraryId = 0;

    bool operator==(const MemberType&) const = default;
};

// One value in a class record or an array: null, a raw primitive, a reference to
// an object of the graph written elsewhere, or an object written in place.
struct Value {
    enum class Kind : uint8_t { Null, Primitive, Reference, Inline };

    Kind kind = Kind::Null;
    PrimitiveType primitive = PrimitiveType::None;
    int32_t id = 0;
    uint64_t bits = 0;

    // Constructors of each kind of value.
    static Value Null() { return {}; }
    static Value Ref(int32_t id) { return {Kind::Reference, PrimitiveType::None, id, 0}; }
    static Value InlineObject(int32_t id) { return {Kind::Inline, PrimitiveType::None, id, 0}; }
    static Value Int32(int32_t v);
    static Value Int64(int64_t v);
    static Value Bool(bool v);
    static Value Single(float v);
    static Value Raw(PrimitiveType type, uint64_t bits) { return {Kind::Primitive, type, 0, bits}; }

    // The raw value read as each primitive type.
    int32_t AsInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
    int64_t AsInt64() const { return static_cast<int64_t>(bits); }
    bool AsBool() const { return bits != 0; }
    float AsSingle() const;

    bool operator==(const Value&) const = default;
};

// The name and member list of a class as its first record describes it; every
// object of the class shares one.
struct ClassMeta {
    std::string name;
    // Library of a game class; 0 for a system class (lists, dictionaries).
    int32_t libraryId = 0;
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;

    // Index of the member called `name`, or -1.
    int Find(std::string_view name) const;
    bool operator==(const ClassMeta&) const = default;
};

// One object of the graph: a class instance with a value per member, a text, or
// an array (of raw primitives, of texts, or of objects of one element type).
struct Node {
    enum class Kind : uint8_t { Class, String, PrimitiveArray, StringArray, ObjectArray };

    Kind kind = Kind::Class;
    std::shared_ptr<const ClassMeta> meta;
    // Member values of a class, elements of an array.
    std::vector<Value> values;
    std::string text;
    // Element type of an array: the primitive type of a primitive array, the
    // member type of an object array.
    MemberType elementType;

    bool operator==(const Node& other) const;
};

// A whole record stream held in memory: the libraries, every object by id and
// the order of the records written at the top level (the root first). Objects
// written in place (texts, value types) are in `objects` but not in `topLevel`.
struct Graph {
    int32_t rootId = 1;
    std::vector<std::pair<int32_t, std::string>> libraries;
    std::unordered_map<int32_t, Node> objects;
    std::vector<int32_t> topLevel;

    // The object with `id`, or nullptr.
    const Node* Find(int32_t id) const;
};

}  // namespace gs::serial
