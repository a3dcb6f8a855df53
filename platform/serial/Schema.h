#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/OrderedMap.h"
#include "platform/serial/GraphReader.h"
#include "platform/serial/GraphWriter.h"
#include "platform/serial/NrbfDecoder.h"
#include "platform/serial/NrbfEncoder.h"

namespace gs::serial {

// The schema tables of the stored classes and the one generic writer and binder
// they drive. A stored class lists its members once, in file order:
//
//     static const serial::ClassSchema<Foo>& Schema() {
//         static const auto schema = serial::ClassSchema<Foo>("Foo")
//             .Add("count", &Foo::count)
//             .Add("label", &Foo::label, serial::Optional);
//         return schema;
//     }
//
// The member kind follows from the C++ field type through Codec<F>:
//   int32_t, int64_t, bool, float            raw primitives
//   std::string / std::optional<std::string> text (null reads as "" / none)
//   T with a Schema() or an ExternalSchema    object of class T (by value: never null)
//   std::optional<T>, std::unique_ptr<T>     object that may be null
//   std::shared_ptr<T>                        object stored once however often shared
//   T with SerialKinds()                      (behind unique_ptr/shared_ptr) one of a
//                                             listed family of kinds, chosen by class name
//   enums with an EnumName<E>                 value type with one "value__" member
//   std::array<int32_t, N>                    int[]
//   std::vector<E>                            List<E> (null reads as empty)
//   OrderedMap<std::string, V>                Dictionary<string, V> in insertion order
//   std::optional<X> of the last three        the same, where null reads as none
// A class marked ValueType() is written in place, as a struct. Objects read
// from a file are made through a constructor taking serial::Blank when the
// class has one (so that no id-taking or default-setting constructor runs),
// then every listed member is bound; a member the file lacks and the table
// marks Optional is reset to zero or none, and the AfterRead rule can then
// derive defaults from which members the file held.

inline constexpr std::string_view kSystemLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
inline constexpr std::string_view kDictionaryPrefix = "System.Collections.Generic.Dictionary`2[[";
inline constexpr std::string_view kPairPrefix = "System.Collections.Generic.KeyValuePair`2[[";

// Marks a member that files of earlier versions may lack; it then reads as zero or none.
inline constexpr bool Optional = true;

// The stored name of the auto-property `property`: "<property>k__BackingField".
inline std::string BackingField(std::string_view property) {
    std::string name = "<";
    name += property;
    name += ">k__BackingField";
    return name;
}

// The stored name of a private member of the base class `base`: "base+member".
inline std::string BaseMember(std::string_view base, std::string_view member) {
    std::string name(base);
    name += '+';
    name += member;
    return name;
}

// Tag of the constructor that makes a blank object for binding: no ids taken,
// no defaults set. Classes without one are default-constructed.
struct Blank {};

template <class T>
T MakeBlank() {
    if constexpr (std::is_constructible_v<T, Blank>)
        return T(Blank{});
    else
        return T();
}

template <class T>
std::unique_ptr<T> MakeBlankUnique() {
    if constexpr (std::is_constructible_v<T, Blank>)
        return std::make_unique<T>(Blank{});
    else
        return std::make_unique<T>();
}

// The stored name of an enum, e.g. "Player+Type"; specialize with
// `static constexpr std::string_view value` and, to reject values out of
// range, `static constexpr int32_t count`.
template <class E>
struct EnumName;

// Tells an after-read rule which members the record being read held.
class MemberPresence {
public:
    explicit MemberPresence(const ClassMeta& meta) : meta(meta) {}
    // True when the record held the member `name`.
    bool Has(std::string_view name) const { return meta.Find(name) >= 0; }

private:
    const ClassMeta& meta;
};

template <class F>
struct Codec;

template <class T>
class ClassSchema;

// The schema table of a class that cannot carry a static Schema() itself (a
// plain type owned elsewhere): specialize with `static const ClassSchema<T>& Get()`.
template <class T>
struct ExternalSchema;

template <class T>
concept Described = requires {
    T::Schema();
}
|| requires {
    ExternalSchema<T>::Get();
};

// The schema table of the stored class T.
template <Described T>
const ClassSchema<T>& SchemaFor() {
    if constexpr (requires { T::Schema(); })
        return T::Schema();
    else
        return ExternalSchema<T>::Get();
}

template <class T>
concept Family = requires {
    T::SerialKinds();
};

// How the items of a List`1 are stored.
enum class Items { Strings, Int32s, Int64s, Objects };

// One row of a schema table: the stored name, whether files may lack it, and
// how to write, read and clear the field it stands for.
template <class T>
struct SchemaMember {
    std::string name;
    bool optional = false;
    std::function<MemberType(const GraphWriter&)> type;
    std::function<bool(GraphWriter&, const T&, Value&)> write;
    std::function<bool(GraphReader&, const Value&, T&)> read;
    std::function<void(T&)> clear;
};

// The schema table of the stored class T: its stored name, its members in
// file order, whether it is a value type and its after-read rule.
template <class T>
class ClassSchema {
public:
    explicit ClassSchema(std::string name) : name(std::move(name)) {}

    // Adds the field `field` (of T or one of its bases) under `memberName`.
    template <class M, class F>
    ClassSchema& Add(std::string memberName, F M::*field, bool optional = false) {
        static_assert(std::is_base_of_v<M, T>, "the field must belong to the class or a base");
        return AddAccess(
            std::move(memberName), [field](T& object) -> F& { return object.*field; }, optional);
    }

    // Adds a field reached through `access` (a callable taking T& and returning
    // a reference to the field), for fields the class keeps private.
    template <class Access>
    ClassSchema& AddAccess(std::string memberName, Access access, bool optional = false) {
        using F = std::remove_cvref_t<std::invoke_result_t<Access, T&>>;
        SchemaMember<T> m;
        m.name = std::move(memberName);
        m.optional = optional;
        m.type = [](const GraphWriter& w) { return Codec<F>::Type(w); };
        m.write = [access](GraphWriter& w, const T& object, Value& out) {
            return Codec<F>::Write(w, access(const_cast<T&>(object)), out);
        };
        m.read = [access](GraphReader& r, const Value& value, T& object) {
            return Codec<F>::Read(r, value, access(object));
        };
        m.clear = [access](T& object) { access(object) = MakeBlank<F>(); };
        members.push_back(std::move(m));
        return *this;
    }

    // Marks the class as a value type (written in place).
    ClassSchema& ValueType() {
        valueType = true;
        return *this;
    }

    // Sets the rule run after every object of the class has been read.
    ClassSchema& AfterRead(std::function<void(T&, const MemberPresence&)> rule) {
        afterRead = std::move(rule);
        return *this;
    }

    // The stored class name, e.g. "ClassicGameData+PlayerData".
    const std::string& Name() const { return name; }
    // True when objects of the class are written in place.
    bool IsValueType() const { return valueType; }
    // The rows of the table, in file order.
    const std::vector<SchemaMember<T>>& Members() const { return members; }

    // Fills `node` with the class description and the member values of `object`.
    bool Fill(GraphWriter& w, const T& object, Node& node) const {
        node.kind = Node::Kind::Class;
        node.meta = w.Meta(name, [&] {
            ClassMeta meta;
            meta.name = name;
            meta.libraryId = GraphWriter::kLibraryId;
            for (const auto& m : members) {
                meta.memberNames.push_back(m.name);
                meta.memberTypes.push_back(m.type(w));
            }
            return meta;
        });
        node.values.resize(members.size());
        for (size_t i = 0; i < members.size(); ++i)
            if (!members[i].write(w, object, node.values[i])) return false;
        return true;
    }

    // Binds the class object `node` to `object`.
    bool Bind(GraphReader& r, const Node& node, T& object) const {
        if (node.kind != Node::Kind::Class || !node.meta)
            return r.Fail("expected an object of class " + name);
        const ClassMeta& meta = *node.meta;
        if (meta.name != name) return r.Fail("expected class " + name + ", found " + meta.name);
        for (const auto& m : members) {
            int index = meta.Find(m.name);
            if (index < 0) {
                if (!m.optional) return r.Fail("member " + m.name + " of " + name + " is missing");
                m.clear(object);
                continue;
            }
            if (!m.read(r, node.values[static_cast<size_t>(index)], object)) {
                r.Trail(name + "." + m.name);
                return false;
            }
        }
        if (afterRead) afterRead(object, MemberPresence(meta));
        return true;
    }

private:
    std::string name;
    bool valueType = false;
    std::vector<SchemaMember<T>> members;
    std::function<void(T&, const MemberPresence&)> afterRead;
};

// The storable kinds of a polymorphic family (the whitelist of class names a
// file may name for a member declared as the family's base).
template <class Base>
class KindTable {
public:
    explicit KindTable(std::string baseName) : baseName(std::move(baseName)) {}

    // Lists `Kind` (a class with a Schema()) as storable.
    template <class Kind>
    KindTable& Add() {
        static_assert(std::is_base_of_v<Base, Kind>);
        Entry e{SchemaFor<Kind>().Name(), std::type_index(typeid(Kind)), {}, {}};
        e.fill = [](GraphWriter& w, const Base& object, Node& node) {
            return SchemaFor<Kind>().Fill(w, static_cast<const Kind&>(object), node);
        };
        e.bind = [](GraphReader& r, const Node& node) -> std::unique_ptr<Base> {
            auto object = MakeBlankUnique<Kind>();
            if (!SchemaFor<Kind>().Bind(r, node, *object)) return nullptr;
            return object;
        };
        entries.push_back(std::move(e));
        return *this;
    }

    // The stored name of the family's base, used where a member or list declares it.
    const std::string& BaseName() const { return baseName; }

    // Fills `node` from `object` through the entry of its dynamic class.
    bool Fill(GraphWriter& w, const Base& object, Node& node) const {
        std::type_index type(typeid(object));
        for (const auto& e : entries)
            if (e.type == type) return e.fill(w, object, node);
        return w.Fail(std::string("a ") + baseName + " of a kind that cannot be stored (" + type.name() +
                      ")");
    }

    // A blank object of the kind `node` names, bound to it; nullptr on failure.
    std::unique_ptr<Base> Bind(GraphReader& r, const Node& node) const {
        if (node.kind != Node::Kind::Class || !node.meta) {
            r.Fail("expected a " + baseName);
            return nullptr;
        }
        for (const auto& e : entries)
            if (e.name == node.meta->name) return e.bind(r, node);
        r.Fail("unknown kind " + node.meta->name + " of " + baseName);
        return nullptr;
    }

private:
    struct Entry {
        std::string name;
        std::type_index type;
        std::function<bool(GraphWriter&, const Base&, Node&)> fill;
        std::function<std::unique_ptr<Base>(GraphReader&, const Node&)> bind;
    };
    std::string baseName;
    std::vector<Entry> entries;
};

namespace detail {

// The identity under which the writer shares the one string comparer of a file
// among dictionaries of every value type.
inline constexpr char kStringComparer = 0;

inline std::string SystemQualified(std::string_view name) {
    std::string q(name);
    q += ", ";
    q += kSystemLibrary;
    return q;
}

inline MemberType ClassType(const GraphWriter&, const std::string& name) {
    return {BinaryType::Class, PrimitiveType::None, name, GraphWriter::kLibraryId};
}

// Binds the object that `value` names through `bind`, inside Enter/Leave.
template <class BindFn>
bool BindNode(GraphReader& r, const Value& value, const char* what, BindFn bind) {
    const Node* node = r.Resolve(value);
    if (!node) return r.Fail(std::string("expected ") + what);
    if (!r.Enter(value.id)) return false;
    bool ok = bind(*node);
    r.Leave(value.id);
    return ok;
}

template <class F, PrimitiveType P>
struct PrimitiveCodec {
    static MemberType Type(const GraphWriter&) { return {BinaryType::Primitive, P, {}, 0}; }
    static bool Read(GraphReader& r, const Value& value, F& out) {
        if (value.kind != Value::Kind::Primitive || value.primitive != P)
            return r.Fail("primitive of another type");
        if constexpr (P == PrimitiveType::Int32)
            out = value.AsInt32();
        else if constexpr (P == PrimitiveType::Int64)
            out = value.AsInt64();
        else if constexpr (P == PrimitiveType::Boolean)
            out = value.AsBool();
        else
            out = value.AsSingle();
        return true;
    }
    static bool Write(GraphWriter&, const F& v, Value& out) {
        if constexpr (P == PrimitiveType::Int32)
            out = Value::Int32(v);
        else if constexpr (P == PrimitiveType::Int64)
            out = Value::Int64(v);
        else if constexpr (P == PrimitiveType::Boolean)
            out = Value::Bool(v);
        else
            out = Value::Single(v);
        return true;
    }
};

// Codecs of the class-like types share how they name themselves in lists.
template <class T>
std::string ObjectName() {
    if constexpr (Family<T>)
        return T::SerialKinds().BaseName();
    else
        return SchemaFor<T>().Name();
}

template <class T>
bool WriteObject(GraphWriter& w, const T& object, Value& out) {
    if constexpr (Family<T>) {
        out =
            w.Queue([&object](GraphWriter& w, Node& node) { return T::SerialKinds().Fill(w, object, node); });
    } else if (SchemaFor<T>().IsValueType()) {
        out =
            w.InPlace([&object](GraphWriter& w, Node& node) { return SchemaFor<T>().Fill(w, object, node); });
    } else {
        out = w.Queue([&object](GraphWriter& w, Node& node) { return SchemaFor<T>().Fill(w, object, node); });
    }
    return w.Error().empty();
}

template <class T>
std::unique_ptr<T> ReadUnique(GraphReader& r, const Value& value) {
    std::unique_ptr<T> object;
    BindNode(r, value, "an object", [&](const Node& node) {
        if constexpr (Family<T>) {
            object = T::SerialKinds().Bind(r, node);
        } else {
            object = MakeBlankUnique<T>();
            if (!SchemaFor<T>().Bind(r, node, *object)) object.reset();
        }
        return object != nullptr;
    });
    return object;
}

}  // namespace detail

template <>
struct Codec<int32_t> : detail::PrimitiveCodec<int32_t, PrimitiveType::Int32> {
    static constexpr Items items = Items::Int32s;
    static std::string Qualified(const GraphWriter&) { return detail::SystemQualified("System.Int32"); }
};
template <>
struct Codec<int64_t> : detail::PrimitiveCodec<int64_t, PrimitiveType::Int64> {
    static constexpr Items items = Items::Int64s;
    static std::string Qualified(const GraphWriter&) { return detail::SystemQualified("System.Int64"); }
};
template <>
struct Codec<bool> : detail::PrimitiveCodec<bool, PrimitiveType::Boolean> {};
template <>
struct Codec<float> : detail::PrimitiveCodec<float, PrimitiveType::Single> {};

template <>
struct Codec<std::string> {
    static constexpr Items items = Items::Strings;
    static std::string Qualified(const GraphWriter&) { return detail::SystemQualified("System.String"); }
    static MemberType Type(const GraphWriter&) { return {BinaryType::String, PrimitiveType::None, {}, 0}; }
    static bool Write(GraphWriter& w, const std::string& text, Value& out) {
        out = w.Text(text);
        return true;
    }
    static bool Read(GraphReader& r, const Value& value, std::string& out) {
        if (value.kind == Value::Kind::Null) {
            out.clear();
            return true;
        }
        const Node* node = r.Resolve(value);
        if (!node || node->kind != Node::Kind::String) return r.Fail("expected a text");
        return r.TakeText(*node, out);
    }
};

// A game class held by value: always present.
template <Described T>
struct Codec<T> {
    static constexpr Items items = Items::Objects;
    static std::string ElementName() { return SchemaFor<T>().Name(); }
    static std::string Qualified(const GraphWriter& w) { return w.Qualified(ElementName()); }
    static MemberType Type(const GraphWriter& w) { return detail::ClassType(w, ElementName()); }
    static bool Write(GraphWriter& w, const T& object, Value& out) {
        return detail::WriteObject(w, object, out);
    }
    static bool Read(GraphReader& r, const Value& value, T& out) {
        return detail::BindNode(r, value, "an object",
                                [&](const Node& node) { return SchemaFor<T>().Bind(r, node, out); });
    }
};

template <class T>
requires Described<T> || Family<T>
struct Codec<std::unique_ptr<T>> {
    static constexpr Items items = Items::Objects;
    static std::string ElementName() { return detail::ObjectName<T>(); }
    static std::string Qualified(const GraphWriter& w) { return w.Qualified(ElementName()); }
    static MemberType Type(const GraphWriter& w) { return detail::ClassType(w, ElementName()); }
    static bool Write(GraphWriter& w, const std::unique_ptr<T>& object, Value& out) {
        if (!object) {
            out = Value::Null();
            return true;
        }
        return detail::WriteObject(w, *object, out);
    }
    static bool Read(GraphReader& r, const Value& value, std::unique_ptr<T>& out) {
        out.reset();
        if (value.kind == Value::Kind::Null) return true;
        out = detail::ReadUnique<T>(r, value);
        return out != nullptr;
    }
};

template <class T>
requires Described<T> || Family<T>
struct Codec<std::shared_ptr<T>> {
    static constexpr Items items = Items::Objects;
    static std::string ElementName() { return detail::ObjectName<T>(); }
    static std::string Qualified(const GraphWriter& w) { return w.Qualified(ElementName()); }
    static MemberType Type(const GraphWriter& w) { return detail::ClassType(w, ElementName()); }
    static bool Write(GraphWriter& w, const std::shared_ptr<T>& object, Value& out) {
        if (!object) {
            out = Value::Null();
            return true;
        }
        const T& target = *object;
        if constexpr (Family<T>)
            out = w.QueueShared(&target, [&target](GraphWriter& w, Node& node) {
                return T::SerialKinds().Fill(w, target, node);
            });
        else
            out = w.QueueShared(&target, [&target](GraphWriter& w, Node& node) {
                return SchemaFor<T>().Fill(w, target, node);
            });
        return w.Error().empty();
    }
    static bool Read(GraphReader& r, const Value& value, std::shared_ptr<T>& out) {
        out.reset();
        if (value.kind == Value::Kind::Null) return true;
        std::type_index type(typeid(T));
        if (value.kind == Value::Kind::Reference) {
            if (auto known = r.Shared(value.id, type)) {
                out = std::static_pointer_cast<T>(known);
                return true;
            }
            if (!r.Error().empty()) return false;
        }
        std::shared_ptr<T> object = detail::ReadUnique<T>(r, value);
        if (!object) return false;
        r.RememberShared(value.id, type, object);
        out = std::move(object);
        return true;
    }
};

template <class E>
requires std::is_enum_v<E> && requires {
    EnumName<E>::value;
}
struct Codec<E> {
    static MemberType Type(const GraphWriter& w) {
        return detail::ClassType(w, std::string(EnumName<E>::value));
    }
    static bool Write(GraphWriter& w, const E& e, Value& out) {
        out = w.InPlace([e](GraphWriter& w, Node& node) {
            node.kind = Node::Kind::Class;
            node.meta = w.Meta(std::string(EnumName<E>::value), [] {
                ClassMeta meta;
                meta.name = std::string(EnumName<E>::value);
                meta.libraryId = GraphWriter::kLibraryId;
                meta.memberNames = {"value__"};
                meta.memberTypes = {{BinaryType::Primitive, PrimitiveType::Int32, {}, 0}};
                return meta;
            });
            node.values = {Value::Int32(static_cast<int32_t>(e))};
            return true;
        });
        return w.Error().empty();
    }
    static bool Read(GraphReader& r, const Value& value, E& out) {
        int32_t raw = 0;
        if (value.kind == Value::Kind::Primitive) {
            if (!Codec<int32_t>::Read(r, value, raw)) return false;
        } else {
            bool ok = detail::BindNode(r, value, "an enumeration", [&](const Node& node) {
                if (node.kind != Node::Kind::Class || !node.meta || node.meta->name != EnumName<E>::value)
                    return r.Fail("expected enumeration " + std::string(EnumName<E>::value));
                int index = node.meta->Find("value__");
                if (index < 0) return r.Fail("enumeration without value__");
                return Codec<int32_t>::Read(r, node.values[static_cast<size_t>(index)], raw);
            });
            if (!ok) return false;
        }
        if constexpr (requires { EnumName<E>::count; })
            if (raw < 0 || raw >= EnumName<E>::count) return r.Fail("enumeration value out of range");
        out = static_cast<E>(raw);
        return true;
    }
};

template <size_t N>
struct Codec<std::array<int32_t, N>> {
    static MemberType Type(const GraphWriter&) {
        return {BinaryType::PrimitiveArray, PrimitiveType::Int32, {}, 0};
    }
    static bool Write(GraphWriter& w, const std::array<int32_t, N>& values, Value& out) {
        out = w.Queue([&values](GraphWriter&, Node& node) {
            node.kind = Node::Kind::PrimitiveArray;
            node.elementType = {BinaryType::Primitive, PrimitiveType::Int32, {}, 0};
            for (int32_t v : values) node.values.push_back(Value::Int32(v));
            return true;
        });
        return true;
    }
    static bool Read(GraphReader& r, const Value& value, std::array<int32_t, N>& out) {
        return detail::BindNode(r, value, "an int array", [&](const Node& node) {
            if (node.kind != Node::Kind::PrimitiveArray || node.elementType.primitive != PrimitiveType::Int32)
                return r.Fail("expected an int array");
            if (node.values.size() != N) return r.Fail("int array of another length");
            for (size_t i = 0; i < N; ++i) out[i] = node.values[i].AsInt32();
            return true;
        });
    }
};

// List<E>: a List`1 object holding `_items`, `_size` and `_version`.
template <class E>
struct Codec<std::vector<E>> {
    static std::string Name(const GraphWriter& w) {
        return std::string(kListPrefix) + Codec<E>::Qualified(w) + "]]";
    }
    static MemberType Type(const GraphWriter& w) {
        return {BinaryType::SystemClass, PrimitiveType::None, Name(w), 0};
    }

    static MemberType ItemsType(const GraphWriter& w) {
        switch (Codec<E>::items) {
            case Items::Strings:
                return {BinaryType::StringArray, PrimitiveType::None, {}, 0};
            case Items::Int32s:
                return {BinaryType::PrimitiveArray, PrimitiveType::Int32, {}, 0};
            case Items::Int64s:
                return {BinaryType::PrimitiveArray, PrimitiveType::Int64, {}, 0};
            case Items::Objects:
                break;
        }
        return detail::ClassType(w, ElementName() + "[]");
    }

    static std::string ElementName() {
        if constexpr (Codec<E>::items == Items::Objects)
            return Codec<E>::ElementName();
        else
            return {};
    }

    static bool Write(GraphWriter& w, const std::vector<E>& list, Value& out) {
        out = w.Queue([&list](GraphWriter& w, Node& node) {
            node.kind = Node::Kind::Class;
            std::string name = Name(w);
            node.meta = w.Meta(name, [&] {
                ClassMeta meta;
                meta.name = name;
                meta.memberNames = {"_items", "_size", "_version"};
                MemberType i32{BinaryType::Primitive, PrimitiveType::Int32, {}, 0};
                meta.memberTypes = {ItemsType(w), i32, i32};
                return meta;
            });
            Value items = w.Queue([&list](GraphWriter& w, Node& array) { return FillItems(w, list, array); });
            node.values = {items, Value::Int32(static_cast<int32_t>(list.size())),
                           Value::Int32(static_cast<int32_t>(list.size()))};
            return true;
        });
        return true;
    }

    static bool FillItems(GraphWriter& w, const std::vector<E>& list, Node& array) {
        if constexpr (Codec<E>::items == Items::Strings) {
            array.kind = Node::Kind::StringArray;
            array.elementType = {BinaryType::String, PrimitiveType::None, {}, 0};
        } else if constexpr (Codec<E>::items == Items::Objects) {
            array.kind = Node::Kind::ObjectArray;
            array.elementType = detail::ClassType(w, ElementName());
        } else {
            array.kind = Node::Kind::PrimitiveArray;
            array.elementType = Codec<E>::Type(w);
        }
        array.values.resize(list.size());
        for (size_t i = 0; i < list.size(); ++i)
            if (!Codec<E>::Write(w, list[i], array.values[i])) return false;
        return true;
    }

    static bool Read(GraphReader& r, const Value& value, std::vector<E>& out) {
        out.clear();
        if (value.kind == Value::Kind::Null) return true;
        return detail::BindNode(r, value, "a list", [&](const Node& node) {
            if (node.kind != Node::Kind::Class || !node.meta || !node.meta->name.starts_with(kListPrefix))
                return r.Fail("expected a list");
            int itemsIndex = node.meta->Find("_items"), sizeIndex = node.meta->Find("_size");
            if (itemsIndex < 0 || sizeIndex < 0) return r.Fail("list without _items or _size");
            int32_t size = 0;
            if (!Codec<int32_t>::Read(r, node.values[static_cast<size_t>(sizeIndex)], size)) return false;
            const Value& items = node.values[static_cast<size_t>(itemsIndex)];
            if (items.kind == Value::Kind::Null) return size == 0 || r.Fail("list of null items with a size");
            return detail::BindNode(r, items, "list items", [&](const Node& array) {
                if (!ItemsMatch(array)) return r.Fail("list items of another kind");
                if (size < 0 || static_cast<size_t>(size) > array.values.size())
                    return r.Fail("list size out of range");
                for (int32_t i = 0; i < size; ++i) {
                    E element = MakeBlank<E>();
                    if (!Codec<E>::Read(r, array.values[static_cast<size_t>(i)], element)) return false;
                    out.push_back(std::move(element));
                }
                return true;
            });
        });
    }

    static bool ItemsMatch(const Node& array) {
        switch (Codec<E>::items) {
            case Items::Strings:
                return array.kind == Node::Kind::StringArray;
            case Items::Int32s:
                return array.kind == Node::Kind::PrimitiveArray &&
                       array.elementType.primitive == PrimitiveType::Int32;
            case Items::Int64s:
                return array.kind == Node::Kind::PrimitiveArray &&
                       array.elementType.primitive == PrimitiveType::Int64;
            case Items::Objects:
                return array.kind == Node::Kind::ObjectArray;
        }
        return false;
    }
};

// Dictionary<string, V> in insertion order: a Dictionary`2 object whose
// `KeyValuePairs` array holds one KeyValuePair`2 value per entry.
template <class V>
struct Codec<OrderedMap<std::string, V>> {
    using Map = OrderedMap<std::string, V>;

    static std::string Arguments(const GraphWriter& w) {
        return "[" + detail::SystemQualified("System.String") + "],[" + Codec<V>::Qualified(w) + "]]";
    }
    static std::string Name(const GraphWriter& w) {
        return std::string(kDictionaryPrefix).substr(0, kDictionaryPrefix.size() - 1) + Arguments(w);
    }
    static std::string PairName(const GraphWriter& w) {
        return std::string(kPairPrefix).substr(0, kPairPrefix.size() - 1) + Arguments(w);
    }
    static MemberType Type(const GraphWriter& w) {
        return {BinaryType::SystemClass, PrimitiveType::None, Name(w), 0};
    }

    static std::string ComparerName() {
        return "System.Collections.Generic.GenericEqualityComparer`1[[" +
               detail::SystemQualified("System.String") + "]]";
    }

    // The runtime's string comparer, one object without members for the whole
    // file, which every dictionary references: a reader that rebuilds its
    // entries through the comparer needs one. Reading ignores whatever
    // comparer a file holds, or none.
    static Value Comparer(GraphWriter& w) {
        return w.QueueShared(&detail::kStringComparer, [](GraphWriter& w, Node& node) {
            node.kind = Node::Kind::Class;
            const std::string name = ComparerName();
            node.meta = w.Meta(name, [&] {
                ClassMeta meta;
                meta.name = name;
                return meta;
            });
            return true;
        });
    }

    // Hash table size a dictionary of `count` entries reports.
    static int32_t HashSize(size_t count) {
        if (count == 0) return 0;
        auto prime = [](size_t n) {
            for (size_t d = 2; d * d <= n; ++d)
                if (n % d == 0) return false;
            return n >= 2;
        };
        size_t n = count < 3 ? 3 : count;
        while (!prime(n)) ++n;
        return static_cast<int32_t>(n);
    }

    static bool Write(GraphWriter& w, const Map& map, Value& out) {
        out = w.Queue([&map](GraphWriter& w, Node& node) {
            node.kind = Node::Kind::Class;
            std::string name = Name(w);
            node.meta = w.Meta(name, [&] {
                ClassMeta meta;
                meta.name = name;
                meta.memberNames = {"Version", "Comparer", "HashSize", "KeyValuePairs"};
                MemberType i32{BinaryType::Primitive, PrimitiveType::Int32, {}, 0};
                MemberType comparer{BinaryType::SystemClass, PrimitiveType::None, ComparerName(), 0};
                meta.memberTypes = {i32,
                                    comparer,
                                    i32,
                                    {BinaryType::SystemClass, PrimitiveType::None, PairName(w) + "[]", 0}};
                return meta;
            });
            Value pairs = w.Queue([&map](GraphWriter& w, Node& array) {
                array.kind = Node::Kind::ObjectArray;
                array.elementType = {BinaryType::SystemClass, PrimitiveType::None, PairName(w), 0};
                for (const auto& entry : map) {
                    array.values.push_back(w.InPlace([&entry](GraphWriter& w, Node& pair) {
                        pair.kind = Node::Kind::Class;
                        std::string pairName = PairName(w);
                        pair.meta = w.Meta(pairName, [&] {
                            ClassMeta meta;
                            meta.name = pairName;
                            meta.memberNames = {"key", "value"};
                            meta.memberTypes = {Codec<std::string>::Type(w), Codec<V>::Type(w)};
                            return meta;
                        });
                        pair.values.resize(2);
                        return Codec<std::string>::Write(w, entry.first, pair.values[0]) &&
                               Codec<V>::Write(w, entry.second, pair.values[1]);
                    }));
                }
                return w.Error().empty();
            });
            int32_t count = static_cast<int32_t>(map.size());
            node.values = {Value::Int32(count), Comparer(w), Value::Int32(HashSize(map.size())), pairs};
            return true;
        });
        return true;
    }

    static bool Read(GraphReader& r, const Value& value, Map& out) {
        out.clear();
        if (value.kind == Value::Kind::Null) return true;
        return detail::BindNode(r, value, "a dictionary", [&](const Node& node) {
            if (node.kind != Node::Kind::Class || !node.meta ||
                !node.meta->name.starts_with(kDictionaryPrefix))
                return r.Fail("expected a dictionary");
            int pairsIndex = node.meta->Find("KeyValuePairs");
            if (pairsIndex < 0) return true;  // an empty dictionary
            const Value& pairs = node.values[static_cast<size_t>(pairsIndex)];
            if (pairs.kind == Value::Kind::Null) return true;
            return detail::BindNode(r, pairs, "dictionary entries", [&](const Node& array) {
                if (array.kind != Node::Kind::ObjectArray)
                    return r.Fail("dictionary entries are not an array");
                for (const Value& element : array.values) {
                    bool ok = detail::BindNode(r, element, "a dictionary entry", [&](const Node& pair) {
                        if (pair.kind != Node::Kind::Class || !pair.meta ||
                            !pair.meta->name.starts_with(kPairPrefix))
                            return r.Fail("expected a dictionary entry");
                        int keyIndex = pair.meta->Find("key"), valueIndex = pair.meta->Find("value");
                        if (keyIndex < 0 || valueIndex < 0)
                            return r.Fail("dictionary entry without key or value");
                        const Value& keyValue = pair.values[static_cast<size_t>(keyIndex)];
                        if (keyValue.kind == Value::Kind::Null) return r.Fail("dictionary key is null");
                        std::string key;
                        if (!Codec<std::string>::Read(r, keyValue, key)) return false;
                        if (out.contains(key)) return r.Fail("dictionary key " + key + " twice");
                        V entry = MakeBlank<V>();
                        if (!Codec<V>::Read(r, pair.values[static_cast<size_t>(valueIndex)], entry))
                            return false;
                        out.try_emplace(key, std::move(entry));
                        return true;
                    });
                    if (!ok) return false;
                }
                return true;
            });
        });
    }
};

// A member that may be null: texts, game classes, lists and dictionaries.
template <class X>
struct Codec<std::optional<X>> {
    static constexpr Items items = [] {
        if constexpr (requires { Codec<X>::items; })
            return Codec<X>::items;
        else
            return Items::Objects;
    }();
    static std::string ElementName() requires requires { Codec<X>::ElementName(); }
    { return Codec<X>::ElementName(); }
    static std::string Qualified(const GraphWriter& w) { return Codec<X>::Qualified(w); }
    static MemberType Type(const GraphWriter& w) { return Codec<X>::Type(w); }
    static bool Write(GraphWriter& w, const std::optional<X>& value, Value& out) {
        if (!value) {
            out = Value::Null();
            return true;
        }
        return Codec<X>::Write(w, *value, out);
    }
    static bool Read(GraphReader& r, const Value& value, std::optional<X>& out) {
        out.reset();
        if (value.kind == Value::Kind::Null) return true;
        X inner = MakeBlank<X>();
        if (!Codec<X>::Read(r, value, inner)) return false;
        out = std::move(inner);
        return true;
    }
};

// The graph of the record rooted at `root`, with `library` as the name of the
// game's class library; none when some object cannot be stored.
template <Described T>
std::optional<Graph> BuildGraph(const T& root, const std::string& library, std::string& error) {
    GraphWriter w(library);
    auto graph = w.Build([&root](GraphWriter& w, Node& node) { return SchemaFor<T>().Fill(w, root, node); });
    if (!graph) error = w.Error().empty() ? "the record could not be written" : w.Error();
    return graph;
}

// Binds the root of `graph` (which must be an object of class T) to `object`,
// binding at most `budget` objects and array elements in all.
template <Described T>
bool BindGraph(const Graph& graph, T& object, std::string& error,
               size_t budget = GraphReader::kDefaultBudget) {
    GraphReader r(graph, budget);
    const Node* root = graph.Find(graph.rootId);
    bool ok = root && root->kind == Node::Kind::Class && r.Enter(graph.rootId) &&
              SchemaFor<T>().Bind(r, *root, object);
    if (!ok) error = r.Error().empty() ? "no root object" : r.Error();
    return ok;
}

// The bytes of the record rooted at `root`; none on failure.
template <Described T>
std::optional<std::vector<uint8_t>> Serialize(const T& root, const std::string& library, std::string& error) {
    auto graph = BuildGraph(root, library, error);
    if (!graph) return std::nullopt;
    NrbfEncoder encoder;
    auto bytes = encoder.Encode(*graph);
    if (!bytes) error = encoder.Error();
    return bytes;
}

// The record of class T that `bytes` hold, built blank and bound; none on failure.
template <Described T>
std::optional<T> Deserialize(std::span<const uint8_t> bytes, std::string& error, DecodeLimits limits = {}) {
    NrbfDecoder decoder(limits);
    auto graph = decoder.Decode(bytes);
    if (!graph) {
        error = decoder.Error();
        return std::nullopt;
    }
    T object = MakeBlank<T>();
    if (!BindGraph(*graph, object, error, limits.maxValues)) return std::nullopt;
    return object;
}

}  // namespace gs::serial
