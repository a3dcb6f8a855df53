#include <gtest/gtest.h>

#include "platform/serial/Schema.h"
#include "tests/serial/TestRecords.h"

namespace gs::test {
namespace {

using serial::Deserialize;
using serial::Serialize;

std::vector<uint8_t> Bytes(const Record& record) {
    std::string error;
    auto bytes = Serialize(record, kTestLibrary, error);
    EXPECT_TRUE(bytes) << error;
    return bytes.value_or(std::vector<uint8_t>{});
}

TEST(SerialSchema, EveryMemberKindSurvivesARoundTrip) {
    Record original = SampleRecord();
    auto bytes = Bytes(original);
    std::string error;
    int64_t idsBefore = Part::nextId;
    auto read = Deserialize<Record>(bytes, error);
    ASSERT_TRUE(read) << error;
    EXPECT_TRUE(SameRecord(original, *read));
    // Read objects are built blank: no constructor took a fresh id.
    EXPECT_EQ(Part::nextId, idsBefore);
    // The shared target is one object again after reading.
    const Robot& first = read->robots.begin()->second;
    EXPECT_EQ(first.target, first.sameTarget);
    EXPECT_EQ(first.target, std::next(read->robots.begin())->second.target);
    EXPECT_EQ(first.spare, std::next(read->robots.begin())->second.spare);
    EXPECT_TRUE(dynamic_cast<Gear*>(first.spare.get()));
    // Writing what was read gives the same bytes.
    EXPECT_EQ(Bytes(*read), bytes);
}

TEST(SerialSchema, SharedObjectsAreWrittenOnce) {
    std::string error;
    auto graph = serial::BuildGraph(SampleRecord(), kTestLibrary, error);
    ASSERT_TRUE(graph) << error;
    auto count = [&](const std::string& name) {
        int n = 0;
        for (const auto& [id, node] : graph->objects) n += node.meta && node.meta->name == name;
        return n;
    };
    // One gear in each robot's parts and the spare that both robots share.
    EXPECT_EQ(count("Part_Gear"), 3);
    // Two homes, four trail points, one previous position, one shared target, the origin.
    EXPECT_EQ(count("Point"), 9);
}

}  // namespace
}  // namespace gs::test
