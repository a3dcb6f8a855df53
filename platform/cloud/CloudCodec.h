#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/cloud/CloudValue.h"

namespace gs {

// The text form in which document fields travel to the online server and back:
// JSON whose maps are objects and whose leaves are tagged strings ("n" null,
// "b0"/"b1", "i<integer>", "d<double>", "s<text>", "t<seconds>.<nanoseconds>",
// "S" the server time stamp marker, "D" the delete marker); a list is an array
// whose first element is "L". The server's functions merge maps and resolve
// the markers without knowing anything else of the values.
//
// Decoding reads untrusted text: it bounds the nesting and the size, accepts
// only the shapes above and reports why it refused anything else.
class CloudCodec {
public:
    // Deepest nesting a decoded value may have (lists and maps count one level each).
    static constexpr int maxDepth = 24;

    // The fields as JSON text.
    static std::string Encode(const CloudMap& fields);
    // The fields held by `json`, or none with the reason.
    static std::optional<CloudMap> Decode(std::string_view json, std::string& error);

    // "<seconds>.<nine digits of nanoseconds>", as the server writes its time stamps.
    static std::string StampText(CloudTimestamp time);
    // The time stamp of that text form, or none.
    static std::optional<CloudTimestamp> ParseStamp(std::string_view text);
};

}  // namespace gs
