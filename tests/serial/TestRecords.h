#pragma once

// A small stored record family used only by the serial tests. It exercises
// every member kind the schema layer knows: primitives, texts, null, nested and
// optional objects, value-type structs, enums, int arrays, lists, dictionaries,
// a polymorphic family and shared references.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/OrderedMap.h"
#include "platform/serial/Schema.h"

namespace gs::test {

enum class Mood { CALM = 0, ANGRY = 1, SLEEPY = 2 };

}  // namespace gs::test

template <>
struct gs::serial::EnumName<gs::test::Mood> {
    static constexpr std::string_view value = "Robot+Mood";
    static constexpr int32_t count = 3;
};

namespace gs::test {

// A plain type that carries no schema of its own: its table is given from outside.
struct Point {
    int32_t x = 0;
    int32_t z = 0;
    bool operator==(const Point&) const = default;
};

}  // namespace gs::test

template <>
struct gs::serial::ExternalSchema<gs::test::Point> {
    static const ClassSchema<gs::test::Point>& Get() {
        using gs::test::Point;
        static const auto schema = ClassSchema<Point>("Point").Add("x", &Point::x).Add("z", &Point::z);
        return schema;
    }
};

namespace gs::test {

// A value type with an optional member and an after-read rule that fills it
// only when the file lacks it.
struct Entry {
    std::string label;
    int32_t score = 0;
    int32_t bonus = 0;
    bool operator==(const Entry&) const = default;
    static const serial::ClassSchema<Entry>& Schema() {
        static const auto schema = serial::ClassSchema<Entry>("Log+Entry")
                                       .Add("label", &Entry::label)
                                       .Add("score", &Entry::score)
                                       .Add("bonus", &Entry::bonus, serial::Optional)
                                       .ValueType()
                                       .AfterRead([](Entry& e, const serial::MemberPresence& has) {
                                           // Doubled in unsigned arithmetic: a score read from a file may be
                                           // any value.
                                           if (!has.Has("bonus"))
                                               e.bonus =
                                                   static_cast<int32_t>(static_cast<uint32_t>(e.score) * 2u);
                                       });
        return schema;
    }
};

// A polymorphic family whose constructor would take a fresh id: objects read
// from a file must be built through the blank constructor.
struct Part {
    static inline int64_t nextId = 1000;
    std::string name;
    int64_t id = 0;
    Part() : id(nextId++) {}
    explicit Part(serial::Blank) {}
    virtual ~Part() = default;
    virtual bool Same(const Part& o) const { return name == o.name && id == o.id; }
    static const serial::KindTable<Part>& SerialKinds();
};

struct Gear : Part {
    int32_t teeth = 0;
    Gear() = default;
    explicit Gear(serial::Blank b) : Part(b) {}
    bool Same(const Part& o) const override {
        auto* g = dynamic_cast<const Gear*>(&o);
        return g && Part::Same(o) && teeth == g->teeth;
    }
    static const serial::ClassSchema<Gear>& Schema() {
        static const auto schema = serial::ClassSchema<Gear>("Part_Gear")
                                       .Add("teeth", &Gear::teeth)
                                       .Add("name", &Part::name)
                                       .Add("id", &Part::id);
        return schema;
    }
};

struct Spring : Part {
    float stiffness = 0;
    Spring() = default;
    explicit Spring(serial::Blank b) : Part(b) {}
    bool Same(const Part& o) const override {
        auto* s = dynamic_cast<const Spring*>(&o);
        return s && Part::Same(o) && stiffness == s->stiffness;
    }
    static const serial::ClassSchema<Spring>& Schema() {
        static const auto schema = serial::ClassSchema<Spring>("Part_Spring")
                                       .Add("stiffness", &Spring::stiffness)
                                       .Add("name", &Part::name)
                                       .Add("id", &Part::id);
        return schema;
    }
};

// A kind that is deliberately not storable.
struct Cog : Part {};

inline const serial::KindTable<Part>& Part::SerialKinds() {
    static const auto kinds = serial::KindTable<Part>("Part").Add<Gear>().Add<Spring>();
    return kinds;
}

struct Robot {
    std::string name;
    std::optional<std::string> nickname;
    Mood mood = Mood::CALM;
    std::array<int32_t, 4> color{};
    std::vector<int64_t> cardIds;
    std::vector<int32_t> history;
    std::optional<Point> previous;
    Point home;
    std::vector<Point> trail;
    std::vector<std::unique_ptr<Part>> parts;
    std::shared_ptr<Point> target;
    std::shared_ptr<Point> sameTarget;
    std::shared_ptr<Part> spare;
    int32_t selfie = 0;

    static const serial::ClassSchema<Robot>& Schema() {
        static const auto schema = serial::ClassSchema<Robot>("Robot")
                                       .Add("name", &Robot::name)
                                       .Add("nickname", &Robot::nickname)
                                       .Add("mood", &Robot::mood)
                                       .Add("color", &Robot::color)
                                       .Add("cardIds", &Robot::cardIds)
                                       .Add("history", &Robot::history)
                                       .Add(serial::BackingField("previous"), &Robot::previous)
                                       .Add("home", &Robot::home)
                                       .Add("trail", &Robot::trail)
                                       .Add("parts", &Robot::parts)
                                       .Add("target", &Robot::target)
                                       .Add("sameTarget", &Robot::sameTarget)
                                       .Add("spare", &Robot::spare)
                                       .Add("selfie", &Robot::selfie, serial::Optional);
        return schema;
    }
};

struct Record {
    int32_t round = 0;
    int64_t stamp = 0;
    bool running = false;
    float speed = 0;
    std::optional<std::string> none;
    OrderedMap<std::string, Robot> robots;
    std::optional<std::vector<Point>> never;
    std::vector<Entry> entries;
    std::vector<std::string> names;
    std::unique_ptr<Point> nothing;
    Point origin;

    static const serial::ClassSchema<Record>& Schema() {
        static const auto schema = serial::ClassSchema<Record>("Record")
                                       .Add("round", &Record::round)
                                       .Add("stamp", &Record::stamp)
                                       .Add("running", &Record::running)
                                       .Add("speed", &Record::speed)
                                       .Add("none", &Record::none)
                                       .Add("robots", &Record::robots)
                                       .Add("never", &Record::never)
                                       .Add("entries", &Record::entries)
                                       .Add("names", &Record::names)
                                       .Add("nothing", &Record::nothing)
                                       .Add("origin", &Record::origin);
        return schema;
    }
};

// A record filled with a little of everything, including negative and large
// numbers, non-ASCII text and a shared target.
Record SampleRecord();

// Field-by-field comparison (parts compare by kind and content, shared
// targets by value and by whether they are still one object).
::testing::AssertionResult SameRecord(const Record& a, const Record& b);

inline const std::string kTestLibrary = "TestRecords, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

}  // namespace gs::test
