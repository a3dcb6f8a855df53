#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/serial/SerialGraph.h"

namespace gs::serial {

// Bounds that keep a hostile file from costing more than a little time and
// memory. The saved records of the game stay far below every one of them.
struct DecodeLimits {
    size_t maxBytes = 16u << 20;
    int maxMembers = 64;
    int32_t maxArrayLength = 1'000'000;
    int maxInlineDepth = 32;
    size_t maxObjects = 1u << 18;
    // Member values and array elements over the whole stream.
    size_t maxValues = 1u << 22;
};

// Reads the bytes of a record stream into a graph, trusting nothing: every read
// is checked against the bytes left, every count and length against the limits,
// every id for uniqueness and every reference for an object it names. Bytes
// after the end record are ignored. A stream that breaks any rule gives none,
// with the reason in Error().
class NrbfDecoder {
public:
    explicit NrbfDecoder(DecodeLimits limits = {}) : limits(limits) {}

    // The graph held by `bytes`, or none.
    std::optional<Graph> Decode(std::span<const uint8_t> bytes);

    // Why the last Decode failed.
    const std::string& Error() const { return error; }

private:
    bool ReadRecord(uint8_t code, int depth, bool topLevel, int32_t& id);
    bool ReadClass(uint8_t code, int depth, int32_t& id);
    bool ReadValues(Node& node, int depth);
    bool ReadPositionValue(const MemberType& type, Value& value, int depth, bool inArray, int& nullRun);
    bool ReadElements(Node& node, int32_t length, bool strings, int depth);
    bool ReadPrimitive(PrimitiveType type, Value& value);
    bool ReadTypeInfo(MemberType& type);
    bool ReadLibrary();
    bool ReadArrayLength(int32_t& length);
    bool ClaimObject(int32_t id, bool positiveOnly);
    bool CountValues(size_t count);
    bool Fail(std::string why);

    bool U8(uint8_t& v);
    bool I32(int32_t& v);
    bool RawBits(int size, uint64_t& bits);
    bool Text(std::string& text);

    DecodeLimits limits;
    std::span<const uint8_t> data;
    size_t pos = 0;
    Graph graph;
    std::unordered_map<int32_t, std::shared_ptr<const ClassMeta>> metadata;
    std::vector<int32_t> references;
    std::vector<int32_t> libraryUses;
    size_t valueCount = 0;
    std::string error;
};

}  // namespace gs::serial
