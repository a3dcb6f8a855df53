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
    // Writing what was read gives the same bytes.
    EXPECT_EQ(Bytes(*read), bytes);
}

}  // namespace
}  // namespace gs::test
