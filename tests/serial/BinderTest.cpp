/*
 * Pins down which serialized records the binder accepts, tolerates and refuses. Most tests build
 * an object graph from a record, edit its nodes in place through the small helpers, then encode it
 * and deserialize the bytes, so an edit is judged after a trip through the real stream. Object 1
 * is the root record, and members refer to other objects by id. The edits have to keep the graph
 * encodable, or the encoder would fail before the binder is reached. The last tests skip the graph
 * and work on the record or its bytes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "platform/serial/Schema.h"
#include "tests/serial/TestRecords.h"

namespace gs::test {
namespace {

using serial::ClassMeta;
using serial::Graph;
using serial::Node;
using serial::Value;

// Builds a new graph on each call, so a test can edit its own freely. A build error is reported as
// a test failure and an empty graph is returned.
Graph SampleGraph() {
    std::string error;
    auto graph = serial::BuildGraph(SampleRecord(), kTestLibrary, error);
    EXPECT_TRUE(graph) << error;
    return graph.value_or(Graph{});
}

// The first object whose class name starts with `name`, in top-level order
// and then by id.
Node& FindClass(Graph& graph, const std::string& name) {
    // Matching is by prefix because generic class names go on after the part a test cares about.
    // Top-level order decides which object wins when several share the prefix.
    for (int32_t id : graph.topLevel)
        if (graph.objects[id].meta && graph.objects[id].meta->name.starts_with(name))
            return graph.objects[id];
    // Objects that are only nested inside others are not in the top-level list, so the whole table
    // is searched next.
    for (auto& [id, node] : graph.objects)
        if (node.meta && node.meta->name.starts_with(name)) return node;
    // ASSERT macros return void and can't be used in a function that returns a value, so the
    // failure is recorded and a placeholder node returned.
    ADD_FAILURE() << "no object of class " << name;
    static Node none;
    return none;
}

// A private copy of the node's class description, to edit.
ClassMeta& EditMeta(Node& node) {
    // Only this node gets the new description; others that shared the old one keep it. A further
    // call replaces it again, so don't hold on to the returned reference across calls.
    auto meta = std::make_shared<ClassMeta>(*node.meta);
    node.meta = meta;
    return *meta;
}

// Names, types and values are parallel lists matched by index, so all three lose the same
// position. Erasing from just one would pair later members with the wrong type or value.
void RemoveMember(Node& node, const std::string& member) {
    ClassMeta& meta = EditMeta(node);
    int index = meta.Find(member);
    ASSERT_GE(index, 0) << member;
    meta.memberNames.erase(meta.memberNames.begin() + index);
    meta.memberTypes.erase(meta.memberTypes.begin() + index);
    node.values.erase(node.values.begin() + index);
}

// Returns a reference, so callers use it both to read a member and to overwrite it. An unknown
// name is reported as a failure and falls back to the first value.
Value& Member(Node& node, const std::string& member) {
    int index = node.meta->Find(member);
    EXPECT_GE(index, 0) << member;
    return node.values[static_cast<size_t>(index < 0 ? 0 : index)];
}

// Encodes the edited graph and reads it back as a Record.
std::optional<Record> ReadBack(const Graph& graph, std::string* why = nullptr) {
    // Failing to encode is a test failure, since the edited graph is meant to be writable. A
    // refused read is an ordinary result, handed back as an empty optional with the reason in
    // `why`.
    serial::NrbfEncoder encoder;
    auto bytes = encoder.Encode(graph);
    EXPECT_TRUE(bytes) << encoder.Error();
    if (!bytes) return std::nullopt;
    std::string error;
    auto record = serial::Deserialize<Record>(*bytes, error);
    if (why) *why = error;
    return record;
}

// Each case makes one kind of damage that still encodes, so the refusal has to come from the
// reading side.
TEST(SerialBinder, RefusesRecordsThatBreakTheSchema) {
    struct Case {
        const char* what;
        std::function<void(Graph&)> edit;
    };
    const Case cases[] = {
        {"root of another class", [](Graph& g) { EditMeta(g.objects[1]).name = "OtherRecord"; }},
        {"missing required member", [](Graph& g) { RemoveMember(g.objects[1], "round"); }},
        {"Int32 where Int64 belongs",
         [](Graph& g) {
             // The declared type and the value change together. Changing one alone would leave the
             // member inconsistent with its own description.
             Node& root = g.objects[1];
             EditMeta(root).memberTypes[static_cast<size_t>(root.meta->Find("stamp"))].primitive =
                 serial::PrimitiveType::Int32;
             Member(root, "stamp") = Value::Int32(5);
         }},
        {"text where an object belongs",
         [](Graph& g) {
             Node& robot = FindClass(g, "Robot");
             // The id is a valid one, but it leads to the string of the name and not to a position
             // object.
             Member(robot, "home") = Value::Ref(Member(robot, "name").id);
         }},
        {"null where an object is always present",
         [](Graph& g) { Member(g.objects[1], "origin") = Value::Null(); }},
        {"object that contains itself", [](Graph& g) { Member(g.objects[1], "origin") = Value::Ref(1); }},
        {"list size beyond its items",
         [](Graph& g) {
             // Only the count changes and the array stays as it was, so the size claims items that
             // don't exist.
             Member(FindClass(g, "System.Collections.Generic.List`1[[System.Int32"), "_size") =
                 Value::Int32(4);
         }},
        {"negative list size",
         [](Graph& g) {
             Member(FindClass(g, "System.Collections.Generic.List`1[[System.Int64"), "_size") =
                 Value::Int32(-1);
         }},
        {"list items of another kind",
         [](Graph& g) {
             Node& ints = FindClass(g, "System.Collections.Generic.List`1[[System.Int32");
             Node& longs = FindClass(g, "System.Collections.Generic.List`1[[System.Int64");
             // Both references stay valid after the swap, but each list now points at an array of
             // the other integer width.
             std::swap(Member(ints, "_items"), Member(longs, "_items"));
         }},
        {"duplicate dictionary key",
         [](Graph& g) {
             // Changes the text of the key itself, so two dictionary entries end up with the same
             // key.
             for (auto& [id, node] : g.objects)
                 if (node.kind == Node::Kind::String && node.text == "uid-a") node.text = "uid-z";
         }},
        {"unknown kind of a family",
         [](Graph& g) { EditMeta(FindClass(g, "Part_Gear")).name = "Part_Turbine"; }},
        {"enumeration out of range",
         [](Graph& g) { FindClass(g, "Robot+Mood").values[0] = Value::Int32(3); }},
        {"one long text standing for many copies",
         [](Graph& g) {
             Node& list = FindClass(g, "System.Collections.Generic.List`1[[System.String");
             Node& items = g.objects[Member(list, "_items").id];
             // The id has to be read before the items are overwritten below.
             int32_t text = items.values[0].id;
             g.objects[text].text.assign(4096, 'x');
             // The text is stored once but stands for 20,000 strings of 4,096 characters, about 82
             // million characters from a small stream. The first item carries the text itself and
             // the other 19,999 refer back to it.
             items.values.assign(20000, Value::Ref(text));
             items.values[0] = Value::InlineObject(text);
             Member(list, "_size") = Value::Int32(20000);
         }},
        {"int array of another length",
         [](Graph& g) {
             // Shortens arrays of four values to three, which no longer fits the length the record
             // expects.
             for (auto& [id, node] : g.objects)
                 if (node.kind == Node::Kind::PrimitiveArray && node.values.size() == 4)
                     node.values.pop_back();
         }},
    };
    {
        // The unedited graph must read first; otherwise the refusals below would prove nothing
        // about the edits.
        std::string why;
        ASSERT_TRUE(ReadBack(SampleGraph(), &why)) << why;
    }
    for (const auto& c : cases) {
        Graph graph = SampleGraph();
        c.edit(graph);
        std::string why;
        EXPECT_FALSE(ReadBack(graph, &why)) << c.what;
        // A refusal must also give a reason.
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

TEST(SerialBinder, OptionalAndExtraMembers) {
    Graph graph = SampleGraph();
    RemoveMember(FindClass(graph, "Robot"), "selfie");
    // Only the first entry loses its bonus: the after-read rule fills it from
    // its score, the other keeps its stored value.
    for (auto& [id, node] : graph.objects)
        if (node.meta && node.meta->name == "Log+Entry" && graph.objects[node.values[0].id].text == "first")
            RemoveMember(node, "bonus");
    // An extra member is skipped.
    ClassMeta& root = EditMeta(graph.objects[1]);
    // An added member needs a name, a type and a value at the same index, here the end of all
    // three lists.
    root.memberNames.push_back("addedLater");
    root.memberTypes.push_back({serial::BinaryType::Primitive, serial::PrimitiveType::Double, {}, 0});
    graph.objects[1].values.push_back(Value::Raw(serial::PrimitiveType::Double, 0));

    std::string why;
    auto read = ReadBack(graph, &why);
    ASSERT_TRUE(read) << why;
    // A missing optional member reads as 0, while the other robot still has its stored 4.
    EXPECT_EQ(read->robots.begin()->second.selfie, 0);
    EXPECT_EQ(std::next(read->robots.begin())->second.selfie, 4);
    EXPECT_EQ(read->entries[0].bonus, 6);
    EXPECT_EQ(read->entries[1].bonus, 0);
    EXPECT_EQ(read->round, -7);
}

TEST(SerialBinder, LenientForms) {
    // A dictionary's comparer is ignored: none, or an object of any class.
    for (const bool none : {true, false}) {
        const Record sample = SampleRecord();
        std::string error;
        Graph graph = *serial::BuildGraph(sample, kTestLibrary, error);
        Node& robots = FindClass(graph, "System.Collections.Generic.Dictionary`2");
        // A position object stands in as the comparer, a class that has nothing to do with
        // comparing keys.
        Member(robots, "Comparer") = none ? Value::Null() : Member(graph.objects[1], "origin");
        std::string why;
        auto read = ReadBack(graph, &why);
        ASSERT_TRUE(read) << why;
        EXPECT_TRUE(SameRecord(*read, sample));
    }

    Graph graph = SampleGraph();
    // A dictionary written without its entries array reads as empty.
    RemoveMember(FindClass(graph, "System.Collections.Generic.Dictionary`2"), "KeyValuePairs");
    // A list whose array is longer than its size reads only its size.
    Node& names = FindClass(graph, "System.Collections.Generic.List`1[[System.String");
    // The array keeps its further items, so the result shows that the size decides and not the
    // array length.
    Member(names, "_size") = Value::Int32(2);
    std::string why;
    auto read = ReadBack(graph, &why);
    ASSERT_TRUE(read) << why;
    EXPECT_TRUE(read->robots.empty());
    EXPECT_EQ(read->names, (std::vector<std::string>{"a", ""}));

    // An enumeration stored as a plain Int32 member.
    Record single;
    single.robots.insert_or_assign("u", Robot{});
    // Starts from a different mood than the one expected at the end, so the check can only pass if
    // the edited number was read.
    single.robots.begin()->second.mood = Mood::ANGRY;
    std::string error;
    auto plain = serial::BuildGraph(single, kTestLibrary, error);
    ASSERT_TRUE(plain);
    Node& robot = FindClass(*plain, "Robot");
    // Replaces the separate enumeration object with a bare number inside the robot; the type and
    // the value are again changed together.
    EditMeta(robot).memberTypes[static_cast<size_t>(robot.meta->Find("mood"))] = {
        serial::BinaryType::Primitive, serial::PrimitiveType::Int32, {}, 0};
    Member(robot, "mood") = Value::Int32(2);
    auto back = ReadBack(*plain, &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->robots.begin()->second.mood, Mood::SLEEPY);
}

// Other writers reference one object from several members: an empty array
// shared by lists, one position held by two fields, one list held by two
// owners. Each member binds its own copy, a shared pointer binds the object
// once; binding counts against a budget, so repeated references to a large
// object cannot multiply the work.
TEST(SerialBinder, SharedReferencesBindAgainWithinABudget) {
    Record record = SampleRecord();
    Robot& first = record.robots.begin()->second;
    Robot& second = std::next(record.robots.begin())->second;
    // Both lists are emptied so that one empty array can serve them both further down.
    first.cardIds.clear();
    second.cardIds.clear();
    for (int i = 0; i < 1000; ++i) first.trail.push_back({i, -i});
    std::string error;
    auto built = serial::BuildGraph(record, kTestLibrary, error);
    ASSERT_TRUE(built) << error;
    // Takes the graph by value, so the edits stay in the copy that is returned.
    auto share = [](Graph g) {
        Node& root = g.objects[1];
        Node& firstRobot = FindClass(g, "Robot");
        Node* secondRobot = nullptr;
        // Compares the full name because a prefix match would also hit classes such as Robot+Mood.
        for (auto& [id, node] : g.objects)
            if (node.meta && node.meta->name == "Robot" && &node != &firstRobot) secondRobot = &node;
        // Assigning a member copies only the value that refers to an object, so two members now
        // lead to the same one.
        Member(firstRobot, "home") = Member(root, "origin");
        Member(*secondRobot, "trail") = Member(firstRobot, "trail");
        Member(*secondRobot, "spare") = Member(firstRobot, "spare");
        // Goes through two steps: the member gives the id of the list object, whose _items member
        // leads to the array. Only the arrays are shared here; each robot keeps its own list
        // object.
        const Value emptyItems = Member(g.objects[Member(firstRobot, "cardIds").id], "_items");
        Member(g.objects[Member(*secondRobot, "cardIds").id], "_items") = emptyItems;
        return g;
    };
    const Graph shared = share(*built);

    std::string why;
    auto read = ReadBack(shared, &why);
    ASSERT_TRUE(read) << why;
    const Robot& a = read->robots.begin()->second;
    const Robot& b = std::next(read->robots.begin())->second;
    EXPECT_EQ(a.home, record.origin);
    EXPECT_EQ(read->origin, record.origin);
    EXPECT_EQ(b.trail, first.trail);
    EXPECT_EQ(a.trail, first.trail);
    EXPECT_NE(&a.trail, &b.trail);
    EXPECT_TRUE(a.cardIds.empty() && b.cardIds.empty());
    ASSERT_TRUE(a.spare && b.spare);
    EXPECT_EQ(a.spare.get(), b.spare.get()) << "a shared pointer stays one object";

    // Twenty owners of one long trail bind twenty copies of it: far more work
    // than the stream holds, and more than a small budget allows.
    Record crowd;
    for (int i = 0; i < 20; ++i) crowd.robots.insert_or_assign("r" + std::to_string(i), Robot{});
    // Only the first robot gets a trail, so the graph holds the 1,000 positions once before they
    // are shared.
    for (int i = 0; i < 1000; ++i) crowd.robots.begin()->second.trail.push_back({i, i});
    auto crowded = serial::BuildGraph(crowd, kTestLibrary, error);
    ASSERT_TRUE(crowded) << error;
    const Value longTrail = Member(FindClass(*crowded, "Robot"), "trail");
    // Points all twenty robots at that one trail, including the robot that already had it.
    for (auto& [id, node] : crowded->objects)
        if (node.meta && node.meta->name == "Robot") Member(node, "trail") = longTrail;
    auto bytes = serial::NrbfEncoder().Encode(*crowded);
    ASSERT_TRUE(bytes);
    // The default limits let the same bytes through, so the refusal below is due to the smaller
    // budget alone.
    auto all = serial::Deserialize<Record>(*bytes, error);
    ASSERT_TRUE(all) << error;
    for (const auto& [key, robot] : all->robots) EXPECT_EQ(robot.trail.size(), 1000u) << key;
    serial::DecodeLimits small;
    // The trail copies alone come to 20 × 1,000 = 20,000 positions, before counting the robots and
    // lists around them.
    small.maxValues = 20000;
    EXPECT_FALSE(serial::Deserialize<Record>(*bytes, error, small));
    EXPECT_NE(error.find("too many objects to bind"), std::string::npos) << error;
}

TEST(SerialBinder, UnstorableKindFailsTheWrite) {
    Record record;
    record.robots.insert_or_assign("u", Robot{});
    // A part of a kind the schema can't write makes the whole write fail with a message, so the
    // part is not silently dropped from the output.
    record.robots.begin()->second.parts.push_back(std::make_unique<Cog>());
    std::string error;
    EXPECT_FALSE(serial::Serialize(record, kTestLibrary, error));
    EXPECT_NE(error.find("cannot be stored"), std::string::npos) << error;
}

// Damaged copies of a valid file: every truncation, and seeded random byte
// changes. Each must read as none or as a record that can be written again.
TEST(SerialBinder, DamagedFilesNeverBreakTheReader) {
    std::string error;
    auto bytes = serial::Serialize(SampleRecord(), kTestLibrary, error);
    ASSERT_TRUE(bytes) << error;
    // Stops one byte short of the full length, since the complete file is valid.
    for (size_t length = 0; length < bytes->size(); ++length) {
        std::span<const uint8_t> prefix(bytes->data(), length);
        EXPECT_FALSE(serial::Deserialize<Record>(prefix, error)) << length;
    }
    // The standard fixes the output of mt19937 for a given seed, so a failing round can be
    // repeated. Plain remainders are used because the results of the library's distributions may
    // differ between implementations.
    std::mt19937 random(20261226);
    int readable = 0;
    for (int round = 0; round < 4000; ++round) {
        std::vector<uint8_t> damaged = *bytes;
        // One to four changes per round, on a fresh copy of the valid bytes, so damage does not
        // pile up across rounds.
        int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i) {
            size_t at = random() % damaged.size();
            switch (random() % 3) {
                case 0:
                    damaged[at] = static_cast<uint8_t>(random());
                    break;
                case 1:
                    // Flips exactly one bit, so this change always alters the byte as it stood,
                    // while the other two may write the value already there.
                    damaged[at] ^= static_cast<uint8_t>(1u << (random() % 8));
                    break;
                default:
                    // Extreme bytes are likely to turn lengths, counts and ids into huge, negative
                    // or zero values.
                    damaged[at] = (random() % 2) ? 0xff : 0x00;
                    break;
            }
        }
        auto record = serial::Deserialize<Record>(damaged, error);
        if (record) {
            ++readable;
            // Whatever the reader accepts must also satisfy the writer, which catches records that
            // were bound into a state that can't be stored.
            EXPECT_TRUE(serial::Serialize(*record, kTestLibrary, error)) << error;
        }
    }
    // Some changes hit plain values and still read; most must not.
    EXPECT_GT(readable, 0);
    // Both bounds matter: no readable round would mean the write check never ran, and all rounds
    // readable would mean damage goes unnoticed.
    EXPECT_LT(readable, 4000);
}

}  // namespace
}  // namespace gs::test
