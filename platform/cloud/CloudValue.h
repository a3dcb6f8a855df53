#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/cloud/CloudTimestamp.h"

namespace gs {

class CloudValue;

// The fields of a document or of a nested map, by name.
using CloudMap = std::map<std::string, CloudValue, std::less<>>;
using CloudList = std::vector<CloudValue>;

// One value of a document field: null, a bool, a 64-bit integer, a double, a
// text, a time stamp, a list or a nested map; in data to be written also one of
// the two markers the store resolves itself: the server time stamp (replaced by
// the commit time) and the field delete (removes the field in a merged write).
//
// Values read from a store are untrusted: the typed accessors return null when
// the value holds another type, so a reader checks every value it takes.
class CloudValue {
public:
    enum class Type {
        NULL_VALUE,
        BOOL,
        INTEGER,
        DOUBLE,
        TEXT,
        TIMESTAMP,
        LIST,
        MAP,
        SERVER_TIMESTAMP,
        DELETE_FIELD
    };

    CloudValue() = default;
    CloudValue(std::nullptr_t) {}
    CloudValue(bool v) : value(v) {}
    CloudValue(int v) : value(int64_t{v}) {}
    CloudValue(int64_t v) : value(v) {}
    CloudValue(double v) : value(v) {}
    CloudValue(std::string v) : value(std::move(v)) {}
    CloudValue(std::string_view v) : value(std::string(v)) {}
    CloudValue(const char* v) : value(std::string(v)) {}
    CloudValue(CloudTimestamp v) : value(v) {}
    CloudValue(CloudList v) : value(std::move(v)) {}
    CloudValue(CloudMap v) : value(std::move(v)) {}

    // The marker that the store replaces by its commit time.
    static CloudValue ServerTimestamp();
    // The marker that removes a field in a merged write.
    static CloudValue DeleteField();

    Type GetType() const { return static_cast<Type>(value.index()); }
    bool IsNull() const { return GetType() == Type::NULL_VALUE; }
    bool IsServerTimestamp() const { return GetType() == Type::SERVER_TIMESTAMP; }
    bool IsDeleteField() const { return GetType() == Type::DELETE_FIELD; }

    // The value as the type asked for, or null when it holds another type.
    const bool* AsBool() const { return std::get_if<bool>(&value); }
    const int64_t* AsInteger() const { return std::get_if<int64_t>(&value); }
    const double* AsDouble() const { return std::get_if<double>(&value); }
    const std::string* AsText() const { return std::get_if<std::string>(&value); }
    const CloudTimestamp* AsTimestamp() const { return std::get_if<CloudTimestamp>(&value); }
    const CloudList* AsList() const { return std::get_if<CloudList>(&value); }
    const CloudMap* AsMap() const { return std::get_if<CloudMap>(&value); }
    CloudMap* AsMap() { return std::get_if<CloudMap>(&value); }

    // The value at a field path (map keys joined by '.') below this map, or null
    // when a step is missing or not a map.
    const CloudValue* Find(std::string_view fieldPath) const;
    // The same below a document's fields.
    static const CloudValue* Find(const CloudMap& fields, std::string_view fieldPath);

    // Levels of nesting: 1 for a plain value, one more for each list or map around it.
    int Depth() const;

    // A short name of the value's type for log lines ("text", "map").
    static const char* TypeName(Type type);

    bool operator==(const CloudValue& other) const;

private:
    struct ServerTimestampMarker {
        bool operator==(const ServerTimestampMarker&) const = default;
    };
    struct DeleteFieldMarker {
        bool operator==(const DeleteFieldMarker&) const = default;
    };

    // The alternatives in the order of Type.
    std::variant<std::monostate, bool, int64_t, double, std::string, CloudTimestamp, CloudList, CloudMap,
                 ServerTimestampMarker, DeleteFieldMarker>
        value;
};

}  // namespace gs
