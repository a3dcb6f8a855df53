#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/serial/SerialGraph.h"

namespace gs::serial {

// Turns an in-memory graph into the bytes of a record stream: the header, the
// libraries, the top-level records in graph order and the end record. The first
// object of each class name carries the full member description; later objects
// of that class refer back to it. Fails (with a reason) on a graph that does not
// hold together, such as a reference to a missing object.
class NrbfEncoder {
public:
    // The bytes of `graph`, or none; `error` then says why.
    std::optional<std::vector<uint8_t>> Encode(const Graph& graph);

    // Why the last Encode failed.
    const std::string& Error() const { return error; }

private:
    bool WriteRecord(int32_t id, int depth);
    bool WriteClass(int32_t id, const Node& node, int depth);
    bool WriteValue(const MemberType& type, const Value& value, int depth);
    bool WriteArrayElement(const Value& value, bool strings, int depth);
    void WriteMemberTypes(const ClassMeta& meta);
    void WriteTypeInfo(const MemberType& type);
    bool Fail(std::string why);

    void U8(uint8_t v) { out.push_back(v); }
    void I32(int32_t v);
    void Raw(uint64_t bits, int size);
    void Text(const std::string& text);

    const Graph* graph = nullptr;
    std::vector<uint8_t> out;
    // Metadata id of each class name already described, with its description.
    std::unordered_map<std::string, std::pair<int32_t, const ClassMeta*>> described;
    std::string error;
};

}  // namespace gs::serial
