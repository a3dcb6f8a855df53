/*
 * Turns a byte stream into a Graph, refusing input that breaks the accepted subset of the format
 * or the configured limits. Decode checks the header and then reads top-level records until the
 * end marker; ReadRecord and ReadClass read whole objects, and ReadPositionValue calls back into
 * ReadRecord for objects written in place. All readers share one cursor, so the order of reads is
 * the order of the stream. References and library ids are only collected on the way and are
 * checked after the last record, since they may point forward. The first failure is kept with its
 * position and ends the decode without a graph.
 */
#include "platform/serial/NrbfDecoder.h"

#include <algorithm>

namespace gs::serial {

namespace {

constexpr uint8_t Code(RecordType type) {
    return static_cast<uint8_t>(type);
}

// Accepts a code point only in its shortest encoding, up to 0x10ffff and outside the surrogate
// range. The bytes c0 80, for example, decode to 0, which is below the two-byte minimum of 0x80,
// and are refused.
bool IsValidUtf8(const std::string& s) {
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xe0) == 0xc0) {
            extra = 1;
            cp = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            extra = 2;
            cp = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // n - i still counts the lead byte, so a three-byte sequence (extra is 2) needs at least 3
        // bytes left.
        if (n - i <= static_cast<size_t>(extra)) return false;
        for (int k = 1; k <= extra; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3f);
        }
        // Indexed by the number of continuation bytes. Entry 0 is a filler, because single bytes
        // have already been skipped above.
        static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace

// The position is where the cursor stood when the check failed, often just past the offending
// value rather than at the start of its record.
bool NrbfDecoder::Fail(std::string why) {
    if (error.empty()) error = std::move(why) + " at byte " + std::to_string(pos);
    return false;
}

bool NrbfDecoder::U8(uint8_t& v) {
    if (pos >= data.size()) return Fail("unexpected end of file");
    v = data[pos++];
    return true;
}

bool NrbfDecoder::RawBits(int size, uint64_t& bits) {
    // The cursor never passes the end of the data, so the subtraction cannot wrap, whereas pos +
    // size could overflow in principle.
    if (data.size() - pos < static_cast<size_t>(size)) return Fail("unexpected end of file");
    bits = 0;
    // The lowest byte comes first: 01 02 00 00 gives 0x0201, or 513. Each byte is widened before
    // the shift because an eight-byte value shifts by up to 56.
    for (int i = 0; i < size; ++i) bits |= static_cast<uint64_t>(data[pos + i]) << (8 * i);
    pos += size;
    return true;
}

bool NrbfDecoder::I32(int32_t& v) {
    uint64_t bits = 0;
    if (!RawBits(4, bits)) return false;
    v = static_cast<int32_t>(static_cast<uint32_t>(bits));
    return true;
}

// The length prefix holds seven bits per byte, lowest group first, with the top bit set while more
// bytes follow. AC 02 gives 0x2c + (2 << 7) = 44 + 256 = 300. The length counts bytes, not
// characters.
bool NrbfDecoder::Text(std::string& text) {
    uint32_t length = 0;
    for (int i = 0;; ++i) {
        uint8_t byte;
        if (!U8(byte)) return false;
        // The fifth byte is shifted by 28, so only its low three bits may be set, which keeps the
        // length at or below 0x7fffffff.
        if (i == 4 && byte > 0x07) return Fail("text length out of range");
        // A zero byte after the first adds nothing to the length, so 80 00 is refused as a longer
        // spelling of 0. A single 00 is the empty text.
        if (i > 0 && byte == 0) return Fail("text length not in its shortest form");
        length |= static_cast<uint32_t>(byte & 0x7f) << (7 * i);
        if (!(byte & 0x80)) break;
        if (i == 4) return Fail("text length out of range");
    }
    // Checked before the copy, so a huge claimed length cannot cause a huge allocation.
    if (length > data.size() - pos) return Fail("text longer than the file");
    text.assign(reinterpret_cast<const char*>(data.data() + pos), length);
    pos += length;
    if (!IsValidUtf8(text)) return Fail("text is not UTF-8");
    return true;
}

// Puts an empty node under the id before the object's contents are read, so a nested record that
// reuses the id fails. Callers overwrite that node once reading succeeds. Class records pass false
// for positiveOnly and may have negative ids; such objects can be written in place but not
// referenced, because references must be positive.
bool NrbfDecoder::ClaimObject(int32_t id, bool positiveOnly) {
    if (id == 0 || (positiveOnly && id < 0)) return Fail("object id " + std::to_string(id) + " not allowed");
    if (graph.objects.size() >= limits.maxObjects) return Fail("too many objects");
    if (!graph.objects.try_emplace(id).second) return Fail("object id " + std::to_string(id) + " used twice");
    return true;
}

bool NrbfDecoder::CountValues(size_t count) {
    // Compared with what is left of the limit, because adding first could overflow for a large
    // count.
    if (count > limits.maxValues - valueCount) return Fail("too many values");
    valueCount += count;
    return true;
}

bool NrbfDecoder::ReadArrayLength(int32_t& length) {
    if (!I32(length)) return false;
    if (length < 0 || length > limits.maxArrayLength) return Fail("array length out of range");
    // The whole length is charged before any element is read, so callers may size their storage by
    // it.
    return CountValues(static_cast<size_t>(length));
}

bool NrbfDecoder::ReadLibrary() {
    int32_t id;
    std::string name;
    if (!I32(id) || !Text(name)) return false;
    if (id <= 0) return Fail("library id not allowed");
    for (const auto& library : graph.libraries)
        if (library.first == id) return Fail("library id used twice");
    graph.libraries.emplace_back(id, std::move(name));
    return true;
}

// Reads the extra data that follows a member's kind, so binaryType must already be set. How many
// bytes are consumed depends on that kind, and a wrong case here would misalign everything after
// it. Library ids are noted rather than looked up, because the library record may come later.
bool NrbfDecoder::ReadTypeInfo(MemberType& type) {
    switch (type.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: {
            uint8_t code;
            if (!U8(code)) return false;
            type.primitive = static_cast<PrimitiveType>(code);
            if (PrimitiveSize(type.primitive) == 0)
                return Fail("primitive type " + std::to_string(code) + " not allowed");
            return true;
        }
        case BinaryType::SystemClass:
            return Text(type.typeName);
        case BinaryType::Class:
            if (!Text(type.typeName) || !I32(type.libraryId)) return false;
            libraryUses.push_back(type.libraryId);
            return true;
        case BinaryType::String:
        case BinaryType::Object:
        case BinaryType::ObjectArray:
        case BinaryType::StringArray:
            return true;
    }
    return Fail("unknown member type");
}

bool NrbfDecoder::ReadPrimitive(PrimitiveType type, Value& value) {
    int size = PrimitiveSize(type);
    if (size == 0) return Fail("primitive type not allowed");
    uint64_t bits = 0;
    if (!RawBits(size, bits)) return false;
    // RawBits reads a whole byte, so values such as 2 have to be refused explicitly.
    if (type == PrimitiveType::Boolean && bits > 1) return Fail("boolean neither 0 nor 1");
    value = Value::Raw(type, bits);
    return true;
}

// Clears everything an earlier decode left behind, including a graph that was moved out, so one
// decoder can be used repeatedly.
std::optional<Graph> NrbfDecoder::Decode(std::span<const uint8_t> bytes) {
    data = bytes;
    pos = 0;
    graph = Graph{};
    graph.topLevel.clear();
    metadata.clear();
    references.clear();
    libraryUses.clear();
    valueCount = 0;
    error.clear();

    auto result = [&]() -> bool {
        if (data.size() > limits.maxBytes) return Fail("file too large");
        uint8_t code;
        int32_t rootId, headerId, major, minor;
        if (!U8(code)) return false;
        if (code != Code(RecordType::SerializationHeader)) return Fail("no header");
        if (!I32(rootId) || !I32(headerId) || !I32(major) || !I32(minor)) return false;
        if (major != 1 || minor != 0) return Fail("unknown format version");
        if (rootId <= 0) return Fail("root id not allowed");
        graph.rootId = rootId;
        for (;;) {
            if (!U8(code)) return false;
            if (code == Code(RecordType::MessageEnd)) break;
            if (code == Code(RecordType::BinaryLibrary)) {
                // The code read here replaces the library's code, so the object after the library
                // is read in this same pass. At most one library record may precede each top-level
                // object.
                if (!ReadLibrary() || !U8(code)) return false;
                if (code == Code(RecordType::BinaryLibrary) || code == Code(RecordType::MessageEnd))
                    return Fail("library record not followed by an object");
            }
            int32_t id;
            if (!ReadRecord(code, 0, true, id)) return false;
            graph.topLevel.push_back(id);
        }
        // This has to wait for the end marker: an object may reference one that is stored later in
        // the stream.
        for (int32_t id : references)
            if (!graph.Find(id)) return Fail("reference to missing object " + std::to_string(id));
        for (int32_t id : libraryUses) {
            bool known = std::any_of(graph.libraries.begin(), graph.libraries.end(),
                                     [&](const auto& l) { return l.first == id; });
            if (!known) return Fail("unknown library " + std::to_string(id));
        }
        return true;
    }();
    if (!result) return std::nullopt;
    return std::move(graph);
}

bool NrbfDecoder::ReadRecord(uint8_t code, int depth, bool topLevel, int32_t& id) {
    // Top-level records have depth 0 and each level of in-place nesting adds 1. This bounds the
    // recursion through ReadPositionValue, and with it the call stack.
    if (depth > limits.maxInlineDepth) return Fail("objects nested too deeply");
    switch (static_cast<RecordType>(code)) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
            return ReadClass(code, depth, id);
        case RecordType::BinaryObjectString: {
            Node node;
            node.kind = Node::Kind::String;
            // The operands run left to right in stream order, and the id is claimed before the
            // text is read.
            if (!I32(id) || !ClaimObject(id, true) || !Text(node.text)) return false;
            graph.objects[id] = std::move(node);
            return true;
        }
        case RecordType::ArraySinglePrimitive: {
            // Arrays may stand only at the top level, so a member reaches an array through a
            // reference.
            if (!topLevel) return Fail("array written in place");
            int32_t length;
            uint8_t type;
            if (!I32(id) || !ClaimObject(id, true) || !ReadArrayLength(length) || !U8(type)) return false;
            Node node;
            node.kind = Node::Kind::PrimitiveArray;
            node.elementType.binaryType = BinaryType::Primitive;
            node.elementType.primitive = static_cast<PrimitiveType>(type);
            if (node.elementType.primitive != PrimitiveType::Int32 &&
                node.elementType.primitive != PrimitiveType::Int64)
                return Fail("primitive array of type " + std::to_string(type) + " not allowed");
            size_t size = static_cast<size_t>(PrimitiveSize(node.elementType.primitive));
            // Each element takes a fixed number of bytes, so 1000 Int64 values need 8000 bytes
            // left. Testing this first avoids allocating for an array the data cannot hold.
            if (static_cast<size_t>(length) * size > data.size() - pos)
                return Fail("array longer than the file");
            node.values.resize(static_cast<size_t>(length));
            for (auto& v : node.values)
                if (!ReadPrimitive(node.elementType.primitive, v)) return false;
            graph.objects[id] = std::move(node);
            return true;
        }
        case RecordType::ArraySingleString: {
            if (!topLevel) return Fail("array written in place");
            int32_t length;
            if (!I32(id) || !ClaimObject(id, true) || !ReadArrayLength(length)) return false;
            Node node;
            node.kind = Node::Kind::StringArray;
            node.elementType.binaryType = BinaryType::String;
            if (!ReadElements(node, length, true, depth)) return false;
            graph.objects[id] = std::move(node);
            return true;
        }
        case RecordType::BinaryArray: {
            if (!topLevel) return Fail("array written in place");
            uint8_t arrayType, elementType;
            int32_t rank, length;
            if (!I32(id) || !ClaimObject(id, true) || !U8(arrayType) || !I32(rank)) return false;
            // With rank 1 exactly one length follows, and with array type 0 no lower bounds need
            // reading.
            if (arrayType != 0 || rank != 1) return Fail("only single-dimensional arrays are allowed");
            if (!ReadArrayLength(length) || !U8(elementType)) return false;
            Node node;
            node.kind = Node::Kind::ObjectArray;
            node.elementType.binaryType = static_cast<BinaryType>(elementType);
            if (elementType > static_cast<uint8_t>(BinaryType::PrimitiveArray))
                return Fail("unknown element type");
            // ReadElements expects a record code before each element, which raw primitive values
            // do not have.
            if (node.elementType.binaryType == BinaryType::Primitive)
                return Fail("array of primitive elements not allowed");
            if (!ReadTypeInfo(node.elementType) || !ReadElements(node, length, false, depth)) return false;
            graph.objects[id] = std::move(node);
            return true;
        }
        default:
            return Fail("record type " + std::to_string(code) + " not allowed here");
    }
}

// Reads a class object, either with its full description or, for ClassWithId, with the id of an
// earlier object whose description it shares. Both forms end with the member values, laid out as
// the description says.
bool NrbfDecoder::ReadClass(uint8_t code, int depth, int32_t& id) {
    Node node;
    node.kind = Node::Kind::Class;
    if (!I32(id) || !ClaimObject(id, false)) return false;
    if (code == Code(RecordType::ClassWithId)) {
        int32_t metadataId;
        if (!I32(metadataId)) return false;
        auto it = metadata.find(metadataId);
        if (it == metadata.end())
            return Fail("class id " + std::to_string(metadataId) + " names no earlier class");
        node.meta = it->second;
    } else {
        auto meta = std::make_shared<ClassMeta>();
        int32_t count;
        if (!Text(meta->name) || !I32(count)) return false;
        if (count < 0 || count > limits.maxMembers) return Fail("member count out of range");
        meta->memberNames.resize(static_cast<size_t>(count));
        meta->memberTypes.resize(static_cast<size_t>(count));
        for (auto& name : meta->memberNames)
            if (!Text(name)) return false;
        // The description comes in separate runs: all names, then all kinds, then the extra data
        // of the members that have some. An Int32 member followed by a text member gives the kinds
        // 00 01 and then a single 08, so the two loops over the types cannot be merged.
        for (auto& type : meta->memberTypes) {
            uint8_t b;
            if (!U8(b)) return false;
            if (b > static_cast<uint8_t>(BinaryType::PrimitiveArray)) return Fail("unknown member type");
            type.binaryType = static_cast<BinaryType>(b);
        }
        for (auto& type : meta->memberTypes)
            if (!ReadTypeInfo(type)) return false;
        // The system class form carries no library id, so reading one there would consume the
        // start of the values.
        if (code == Code(RecordType::ClassWithMembersAndTypes)) {
            if (!I32(meta->libraryId)) return false;
            libraryUses.push_back(meta->libraryId);
        }
        node.meta = meta;
        // Stored before the values are read, so an object nested in them can already reuse this
        // description through ClassWithId, as a tree node holding a child of its own class would.
        metadata[id] = std::move(meta);
    }
    if (!ReadValues(node, depth)) return false;
    // The node is looked up by id again because reading the values may have added other objects to
    // the graph.
    graph.objects[id] = std::move(node);
    return true;
}

bool NrbfDecoder::ReadValues(Node& node, int depth) {
    const ClassMeta& meta = *node.meta;
    // Charged for each object, not once per class: a short ClassWithId record can bring in a
    // description with many members, and the resize below follows that number.
    if (!CountValues(meta.memberTypes.size())) return false;
    node.values.resize(meta.memberTypes.size());
    for (size_t i = 0; i < meta.memberTypes.size(); ++i) {
        const MemberType& type = meta.memberTypes[i];
        // Primitive members are stored as bare bytes without a record code; other kinds begin with
        // one.
        if (type.binaryType == BinaryType::Primitive) {
            if (!ReadPrimitive(type.primitive, node.values[i])) return false;
            continue;
        }
        // Stays 0 here, because a null run outside an array is a failure.
        int nullRun = 0;
        if (!ReadPositionValue(type, node.values[i], depth, false, nullRun)) return false;
    }
    return true;
}

bool NrbfDecoder::ReadElements(Node& node, int32_t length, bool strings, int depth) {
    node.values.reserve(static_cast<size_t>(length));
    // Counts stored values rather than records, since one null run can fill several places.
    while (node.values.size() < static_cast<size_t>(length)) {
        Value value;
        int nullRun = 0;
        if (strings) {
            // Items of a text array: texts, references, nulls; no library records.
            uint8_t code;
            if (!U8(code)) return false;
            if (code == Code(RecordType::BinaryLibrary)) return Fail("library record inside a text array");
            // Steps back over the code that was only peeked at, so that ReadPositionValue reads it
            // again.
            --pos;
        }
        if (!ReadPositionValue(node.elementType, value, depth, true, nullRun)) return false;
        // 0 means that value holds one element, a positive number is a run of nulls, and -1 is an
        // empty run, which uses up its bytes but adds no element.
        if (nullRun != 0) {
            if (nullRun > 0) {
                // With a length of 5 and 3 values stored, a run of 2 fits and a run of 3 fails.
                if (static_cast<size_t>(nullRun) > static_cast<size_t>(length) - node.values.size())
                    return Fail("null run overruns its array");
                node.values.resize(node.values.size() + static_cast<size_t>(nullRun));
            }
            continue;
        }
        // Class records also pass ReadPositionValue, so the kind of an in-place item is tested
        // here. A reference is left alone, as its target may not have been read yet.
        if (strings && value.kind == Value::Kind::Inline &&
            graph.objects[value.id].kind != Node::Kind::String)
            return Fail("text array item is not a text");
        node.values.push_back(value);
    }
    return true;
}

// Reads one record that stands for a member or an element: a null, a reference, a typed primitive
// or an object written in place. A library record may come first if an object follows it. nullRun
// must be 0 on entry and changes only for a null run, in which case value is not set.
bool NrbfDecoder::ReadPositionValue(const MemberType& type, Value& value, int depth, bool inArray,
                                    int& nullRun) {
    uint8_t code;
    if (!U8(code)) return false;
    if (code == Code(RecordType::BinaryLibrary)) {
        if (!ReadLibrary() || !U8(code)) return false;
        if (code != Code(RecordType::ClassWithId) &&
            code != Code(RecordType::SystemClassWithMembersAndTypes) &&
            code != Code(RecordType::ClassWithMembersAndTypes) &&
            code != Code(RecordType::BinaryObjectString))
            return Fail("library record not followed by an object");
    }
    switch (static_cast<RecordType>(code)) {
        case RecordType::ObjectNull:
            value = Value::Null();
            return true;
        case RecordType::MemberReference: {
            int32_t id;
            if (!I32(id)) return false;
            if (id <= 0) return Fail("reference to a non-positive id");
            references.push_back(id);
            value = Value::Ref(id);
            return true;
        }
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
            if (!inArray) return Fail("null run outside an array");
            if (code == Code(RecordType::ObjectNullMultiple256)) {
                uint8_t count;
                if (!U8(count)) return false;
                nullRun = count;
            } else {
                int32_t count;
                if (!I32(count)) return false;
                // Only the one-byte form may hold a count of 0; the four-byte form must be at
                // least 1.
                if (count < 1) return Fail("null run count out of range");
                nullRun = count;
            }
            if (nullRun == 0) nullRun = -1;  // an empty run adds nothing
            return true;
        }
        case RecordType::MemberPrimitiveTyped: {
            // Only a member declared as Object leaves its primitive type open, so the type code is
            // stored here with the value.
            if (type.binaryType != BinaryType::Object)
                return Fail("typed primitive outside an object member");
            uint8_t primitive;
            return U8(primitive) && ReadPrimitive(static_cast<PrimitiveType>(primitive), value);
        }
        case RecordType::BinaryObjectString:
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes: {
            int32_t id;
            // Passing false for topLevel makes ReadRecord refuse arrays here. On success the
            // object is already in the graph, and the value carries just its id.
            if (!ReadRecord(code, depth + 1, false, id)) return false;
            value = Value::InlineObject(id);
            return true;
        }
        default:
            return Fail("record type " + std::to_string(code) + " not allowed as a value");
    }
}

}  // namespace gs::serial
