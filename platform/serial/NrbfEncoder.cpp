/*
 * Serializes a graph depth first into one byte buffer. Encode resets the shared state (graph,
 * buffer, described classes, error) and calls WriteRecord for each top-level id, which picks a
 * layout by node kind. Class objects pass through WriteClass and WriteValue to WriteArrayElement,
 * which calls WriteRecord again for an object written in place. A false return unwinds the whole
 * walk, and Encode then gives no bytes, even though some are already in the buffer.
 */
#include "platform/serial/NrbfEncoder.h"

namespace gs::serial {

namespace {
// Deepest nesting of objects written in place; the decoder accepts no more.
constexpr int kMaxInlineDepth = 32;
}  // namespace

void NrbfEncoder::I32(int32_t v) {
    // The unsigned cast keeps the bit pattern of negative numbers, so -1 becomes four 0xFF bytes.
    Raw(static_cast<uint32_t>(v), 4);
}

void NrbfEncoder::Raw(uint64_t bits, int size) {
    // Lowest byte first, whatever the byte order of the host.
    for (int i = 0; i < size; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void NrbfEncoder::Text(const std::string& text) {
    uint32_t length = static_cast<uint32_t>(text.size());
    // The length in bytes goes out seven bits at a time, lowest first, with the high bit set while
    // more follow: 300 becomes 0xAC 0x02. The test sits at the end so that an empty text still
    // writes its single zero byte.
    do {
        uint8_t byte = length & 0x7f;
        length >>= 7;
        U8(length ? byte | 0x80 : byte);
    } while (length);
    out.insert(out.end(), text.begin(), text.end());
}

bool NrbfEncoder::Fail(std::string why) {
    // The first reason wins.
    if (error.empty()) error = std::move(why);
    return false;
}

std::optional<std::vector<uint8_t>> NrbfEncoder::Encode(const Graph& g) {
    graph = &g;
    out.clear();
    // The entries hold ids of the previous stream and pointers into the previous graph, so none
    // may survive into this one.
    described.clear();
    error.clear();
    if (g.topLevel.empty() || g.topLevel.front() != g.rootId) {
        Fail("the root must be the first top-level record");
        return std::nullopt;
    }
    U8(static_cast<uint8_t>(RecordType::SerializationHeader));
    I32(g.rootId);
    I32(-1);
    I32(1);
    I32(0);
    for (const auto& [id, name] : g.libraries) {
        U8(static_cast<uint8_t>(RecordType::BinaryLibrary));
        I32(id);
        Text(name);
    }
    for (int32_t id : g.topLevel)
        if (!WriteRecord(id, 0)) return std::nullopt;
    U8(static_cast<uint8_t>(RecordType::MessageEnd));
    // The move hands over the buffer without a copy; the clear at the start of Encode makes the
    // member usable again.
    return std::move(out);
}

bool NrbfEncoder::WriteRecord(int32_t id, int depth) {
    // Top-level records are at depth 0, so depth 32 still passes and 33 fails. This also stops an
    // object that contains itself in place, which would otherwise recurse without end.
    if (depth > kMaxInlineDepth) return Fail("objects nested too deeply");
    const Node* node = graph->Find(id);
    if (!node) return Fail("no object " + std::to_string(id));
    switch (node->kind) {
        case Node::Kind::Class:
            return WriteClass(id, *node, depth);
        case Node::Kind::String:
            U8(static_cast<uint8_t>(RecordType::BinaryObjectString));
            I32(id);
            Text(node->text);
            return true;
        case Node::Kind::PrimitiveArray: {
            int size = PrimitiveSize(node->elementType.primitive);
            if (size == 0) return Fail("array of an unsized primitive type");
            U8(static_cast<uint8_t>(RecordType::ArraySinglePrimitive));
            I32(id);
            I32(static_cast<int32_t>(node->values.size()));
            U8(static_cast<uint8_t>(node->elementType.primitive));
            for (const Value& v : node->values) {
                // Elements carry no type of their own in the stream, so one of another type would
                // be written at this array's width and read back as a different value.
                if (v.kind != Value::Kind::Primitive || v.primitive != node->elementType.primitive)
                    return Fail("primitive array element of another type");
                Raw(v.bits, size);
            }
            return true;
        }
        case Node::Kind::StringArray:
            U8(static_cast<uint8_t>(RecordType::ArraySingleString));
            I32(id);
            I32(static_cast<int32_t>(node->values.size()));
            for (const Value& v : node->values)
                if (!WriteArrayElement(v, true, depth)) return false;
            return true;
        case Node::Kind::ObjectArray:
            U8(static_cast<uint8_t>(RecordType::BinaryArray));
            I32(id);
            U8(0);  // single-dimensional
            I32(1);
            I32(static_cast<int32_t>(node->values.size()));
            U8(static_cast<uint8_t>(node->elementType.binaryType));
            WriteTypeInfo(node->elementType);
            for (const Value& v : node->values)
                if (!WriteArrayElement(v, false, depth)) return false;
            return true;
    }
    return Fail("unknown object kind");
}

bool NrbfEncoder::WriteClass(int32_t id, const Node& node, int depth) {
    if (!node.meta) return Fail("class object without a description");
    const ClassMeta& meta = *node.meta;
    // The loop at the end indexes values and member types together, and the written count comes
    // from the names, so all three sizes must agree.
    if (node.values.size() != meta.memberNames.size() || meta.memberTypes.size() != meta.memberNames.size())
        return Fail("class " + meta.name + " has a value count unlike its member count");
    auto known = described.find(meta.name);
    // A matching name is not enough: the descriptions must be equal too, or the values would be
    // read with the wrong layout. If objects 2 and 5 share a description, 2 writes it in full and
    // 5 writes only its own id and then 2.
    if (known != described.end() && *known->second.second == meta) {
        U8(static_cast<uint8_t>(RecordType::ClassWithId));
        I32(id);
        I32(known->second.first);
    } else {
        // Library id 0 marks a system class, whose record carries no library id.
        bool system = meta.libraryId == 0;
        U8(static_cast<uint8_t>(system ? RecordType::SystemClassWithMembersAndTypes
                                       : RecordType::ClassWithMembersAndTypes));
        I32(id);
        Text(meta.name);
        I32(static_cast<int32_t>(meta.memberNames.size()));
        for (const auto& name : meta.memberNames) Text(name);
        WriteMemberTypes(meta);
        if (!system) I32(meta.libraryId);
        // Stored before the members are written, so an object of the same class nested among them
        // can already refer back. A differing description under the same name replaces the earlier
        // entry. The pointer leads into the caller's graph, which must stay unchanged during
        // Encode.
        described[meta.name] = {id, &meta};
    }
    for (size_t i = 0; i < node.values.size(); ++i)
        if (!WriteValue(meta.memberTypes[i], node.values[i], depth)) return false;
    return true;
}

void NrbfEncoder::WriteMemberTypes(const ClassMeta& meta) {
    // Two passes, because the stream holds the type codes of all members first and only then their
    // details. For a primitive member followed by a class member that gives two codes, the
    // primitive type, then the class name and library id.
    for (const auto& type : meta.memberTypes) U8(static_cast<uint8_t>(type.binaryType));
    for (const auto& type : meta.memberTypes) WriteTypeInfo(type);
}

void NrbfEncoder::WriteTypeInfo(const MemberType& type) {
    switch (type.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            U8(static_cast<uint8_t>(type.primitive));
            break;
        case BinaryType::SystemClass:
            Text(type.typeName);
            break;
        case BinaryType::Class:
            Text(type.typeName);
            I32(type.libraryId);
            break;
        default:
            break;
    }
}

bool NrbfEncoder::WriteValue(const MemberType& type, const Value& value, int depth) {
    // A primitive member is bare bytes with no record code before it; any other member is a record
    // that starts with its code.
    if (type.binaryType == BinaryType::Primitive) {
        int size = PrimitiveSize(type.primitive);
        if (value.kind != Value::Kind::Primitive || value.primitive != type.primitive || size == 0)
            return Fail("primitive member with a value of another type");
        Raw(value.bits, size);
        return true;
    }
    return WriteArrayElement(value, false, depth);
}

bool NrbfEncoder::WriteArrayElement(const Value& value, bool strings, int depth) {
    switch (value.kind) {
        case Value::Kind::Null:
            U8(static_cast<uint8_t>(RecordType::ObjectNull));
            return true;
        case Value::Kind::Reference:
            // Only the id is written, never the target itself, so a reference may point forward or
            // form a cycle without recursion.
            if (value.id <= 0 || !graph->Find(value.id)) return Fail("reference to a missing object");
            U8(static_cast<uint8_t>(RecordType::MemberReference));
            I32(value.id);
            return true;
        case Value::Kind::Inline: {
            const Node* node = graph->Find(value.id);
            if (!node) return Fail("missing object written in place");
            // Texts may stand in place anywhere and class objects anywhere but in a string array;
            // arrays must be reached by reference.
            if (node->kind != Node::Kind::String && (strings || node->kind != Node::Kind::Class))
                return Fail("only texts and class objects are written in place");
            // The only step that raises the depth, so the limit counts nesting in place and not
            // the number of members or elements.
            return WriteRecord(value.id, depth + 1);
        }
        case Value::Kind::Primitive:
            return Fail("raw value where an object belongs");
    }
    return false;
}

}  // namespace gs::serial
