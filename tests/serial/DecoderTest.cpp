/*
 * Feeds the record-stream decoder hand-built bytes and checks what it accepts and what it refuses.
 * Bytes appends one field after another and returns itself, so a stream reads as a chain from
 * header to end record, and Decode() runs it through a fresh decoder. Valid streams are checked
 * for their content, exact re-encoding and references in both directions. Malformed ones sit in a
 * table that pairs a stream with its limits and a label. Nested() builds chains of a chosen depth
 * to pin down the nesting bound.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/serial/NrbfDecoder.h"
#include "platform/serial/NrbfEncoder.h"

namespace gs::serial {
namespace {

// Builds record streams byte by byte.
struct Bytes {
    std::vector<uint8_t> b;
    Bytes& U8(int v) {
        b.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    Bytes& I32(int32_t v) {
        // Low byte first. Going through uint32_t makes the shift of a negative number plain bit
        // work: -5 comes out as fb ff ff ff.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // The length goes out as a single byte, so a text must stay under 128 bytes; from there on the
    // high bit would mark a longer length, as the hand-built length cases below use it.
    Bytes& Text(const std::string& s) {
        U8(static_cast<int>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    Bytes& Library(int32_t id = 2) { return U8(12).I32(id).Text("Lib"); }
    // A class "C" with one Int32 member "v".
    Bytes& IntClass(int32_t id, int32_t value) {
        // The 2 before the value is the id that Library() writes by default, so a stream with this
        // class needs that record first.
        return U8(5).I32(id).Text("C").I32(1).Text("v").U8(0).U8(8).I32(2).I32(value);
    }
    // A class "S" with one String member "s"; the value record follows.
    Bytes& TextClass(int32_t id) { return U8(5).I32(id).Text("S").I32(1).Text("s").U8(1).I32(2); }
    Bytes& End() { return U8(11); }
};

std::optional<Graph> Decode(const Bytes& bytes, DecodeLimits limits = {}) {
    NrbfDecoder decoder(limits);
    return decoder.Decode(bytes.b);
}

TEST(SerialDecoder, ReadsAValidStreamAndIgnoresBytesAfterTheEnd) {
    Bytes bytes;
    bytes.Header().Library().IntClass(1, -5).End().U8(0xee).U8(0x01);
    auto graph = Decode(bytes);
    ASSERT_TRUE(graph);
    const Node* root = graph->Find(1);
    ASSERT_TRUE(root && root->meta);
    EXPECT_EQ(root->meta->name, "C");
    EXPECT_EQ(root->values[0].AsInt32(), -5);
    // Re-encoding gives the stream without the trailing bytes.
    auto again = NrbfEncoder().Encode(*graph);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, std::vector<uint8_t>(bytes.b.begin(), bytes.b.end() - 2));
}

TEST(SerialDecoder, ResolvesForwardAndBackwardReferences) {
    Bytes forward;
    // Object 1 refers to id 3 before the string with that id has been read, so the link can only
    // be settled further on in the stream.
    forward.Header().Library().TextClass(1).U8(9).I32(3).U8(6).I32(3).Text("later").End();
    ASSERT_TRUE(Decode(forward));
    Bytes backward;
    // The string comes first, yet the root is still object 1: the header's id names the root, not
    // the order of the records.
    backward.Header().Library().U8(6).I32(3).Text("first").TextClass(1).U8(9).I32(3).End();
    backward.b[1] = 1;
    ASSERT_TRUE(Decode(backward));
}

TEST(SerialDecoder, RejectsMalformedStreams) {
    struct Case {
        const char* what;
        Bytes bytes;
        DecodeLimits limits;
    };
    // Returns by value on purpose: the chain yields a reference into a temporary, and plain auto
    // copies the bytes out before that temporary dies.
    auto header = [] { return Bytes().Header().Library(); };
    DecodeLimits tinyFile;
    tinyFile.maxBytes = 20;
    DecodeLimits fewValues;
    fewValues.maxValues = 3;
    std::vector<Case> cases;
    cases.push_back({"empty file", Bytes(), {}});
    cases.push_back({"no header", Bytes().U8(1).I32(1).I32(-1).I32(1).I32(0).End(), {}});
    cases.push_back({"format version 2", Bytes().U8(0).I32(1).I32(-1).I32(2).I32(0).End(), {}});
    cases.push_back({"root id 0", Bytes().Header(0).Library().IntClass(1, 0).End(), {}});
    cases.push_back({"no end record", header().IntClass(1, 0), {}});
    // 81 00 decodes to 1, which the single byte 01 already says; the name "C" and the rest of the
    // class are well formed.
    cases.push_back({"length not in shortest form",
                     header().U8(5).I32(1).U8(0x81).U8(0x00).U8('C').I32(0).I32(2).End(),
                     {}});
    // Four bytes of ff fill 28 bits, which leaves three for a non-negative 32-bit length, so 07 is
    // the largest fifth byte and 0f sets the sign bit.
    cases.push_back({"fifth length byte too big",
                     header().U8(5).I32(1).U8(0xff).U8(0xff).U8(0xff).U8(0xff).U8(0x0f).End(),
                     {}});
    cases.push_back({"text longer than the file", header().U8(6).I32(1).U8(0x7f).U8('a').End(), {}});
    // c3 opens a two-byte UTF-8 sequence, but 28 is no continuation byte.
    cases.push_back({"text not UTF-8", header().TextClass(1).U8(6).I32(3).U8(2).U8(0xc3).U8(0x28).End(), {}});
    cases.push_back(
        {"boolean 2", header().U8(5).I32(1).Text("B").I32(1).Text("b").U8(0).U8(1).I32(2).U8(2).End(), {}});
    cases.push_back({"char member",
                     header().U8(5).I32(1).Text("B").I32(1).Text("b").U8(0).U8(3).I32(2).U8(65).End(),
                     {}});
    cases.push_back({"string as primitive",
                     header().U8(5).I32(1).Text("B").I32(1).Text("b").U8(0).U8(18).I32(2).End(),
                     {}});
    cases.push_back(
        {"unknown member type", header().U8(5).I32(1).Text("B").I32(1).Text("b").U8(8).I32(2).End(), {}});
    cases.push_back({"reference to id 0", header().TextClass(1).U8(9).I32(0).End(), {}});
    cases.push_back({"reference to a missing object", header().TextClass(1).U8(9).I32(7).End(), {}});
    cases.push_back({"object id used twice", header().IntClass(1, 0).IntClass(1, 0).End(), {}});
    cases.push_back({"negative string id", header().TextClass(1).U8(6).I32(-4).Text("x").End(), {}});
    // The second object borrows its layout from object 9, while the only class in the stream is
    // object 1.
    cases.push_back(
        {"class id names no class", header().IntClass(1, 0).U8(1).I32(3).I32(9).I32(0).End(), {}});
    cases.push_back({"unknown library", Bytes().Header().IntClass(1, 0).End(), {}});
    cases.push_back({"two libraries in a row", header().Library(3).IntClass(1, 0).End(), {}});
    cases.push_back({"member count 65", header().U8(5).I32(1).Text("C").I32(65).End(), {}});
    cases.push_back({"record type 2", header().U8(2).I32(1).Text("C").I32(0).End(), {}});
    cases.push_back({"method call", header().U8(21).End(), {}});
    cases.push_back({"null outside an object", header().U8(10).End(), {}});
    cases.push_back({"null run in a member", header().TextClass(1).U8(13).U8(1).End(), {}});
    // The array has room for two elements and the run claims three.
    cases.push_back(
        {"null run overruns its array", header().IntClass(1, 0).U8(17).I32(3).I32(2).U8(13).U8(3).End(), {}});
    cases.push_back(
        {"empty long null run", header().IntClass(1, 0).U8(17).I32(3).I32(1).U8(14).I32(0).End(), {}});
    cases.push_back({"library inside a text array",
                     header().IntClass(1, 0).U8(17).I32(3).I32(1).Library(4).U8(6).I32(5).Text("x").End(),
                     {}});
    cases.push_back(
        {"class inside a text array", header().IntClass(1, 0).U8(17).I32(3).I32(1).IntClass(4, 0).End(), {}});
    cases.push_back({"negative array length", header().IntClass(1, 0).U8(17).I32(3).I32(-1).End(), {}});
    cases.push_back({"array too long", header().IntClass(1, 0).U8(15).I32(3).I32(1'000'001).U8(8).End(), {}});
    // The length is under the cap that the case above exceeds, but 1000 numbers need 4000 bytes
    // and only one number follows.
    cases.push_back({"array longer than the file",
                     header().IntClass(1, 0).U8(15).I32(3).I32(1000).U8(8).I32(1).End(),
                     {}});
    cases.push_back(
        {"float primitive array", header().IntClass(1, 0).U8(15).I32(3).I32(1).U8(11).I32(0).End(), {}});
    cases.push_back(
        {"array of rank 2", header().IntClass(1, 0).U8(7).I32(3).U8(0).I32(2).I32(1).I32(1).U8(1).End(), {}});
    cases.push_back(
        {"jagged array", header().IntClass(1, 0).U8(7).I32(3).U8(1).I32(1).I32(0).U8(1).End(), {}});
    cases.push_back({"array of primitive elements",
                     header().IntClass(1, 0).U8(7).I32(3).U8(0).I32(1).I32(0).U8(0).U8(8).End(),
                     {}});
    cases.push_back({"file over the cap", header().IntClass(1, 0).End(), tinyFile});
    // One member value and three array elements make four, one more than this case allows.
    cases.push_back({"too many values",
                     header().IntClass(1, 0).U8(15).I32(3).I32(3).U8(8).I32(1).I32(2).I32(3).End(),
                     fewValues});
    // A new decoder for each case keeps an error text left by an earlier one from passing for this
    // one's. A refusal must also come with a message.
    for (auto& c : cases) {
        NrbfDecoder decoder(c.limits);
        EXPECT_FALSE(decoder.Decode(c.bytes.b)) << c.what;
        EXPECT_FALSE(decoder.Error().empty()) << c.what;
    }
}

// A chain of objects written in place, each the only member of the one before.
Bytes Nested(int depth) {
    Bytes b;
    b.Header().Library();
    // The root defines class "N", whose one member is again an "N"; its value is the record that
    // follows.
    b.U8(5).I32(1).Text("N").I32(1).Text("n").U8(4).Text("N").I32(2).I32(2);
    // These records reuse the layout of object 1 and carry only an id and that reference. Ids
    // start at 10 to keep clear of the root and the library, and the null after the loop closes
    // the innermost object.
    for (int i = 0; i < depth; ++i) b.U8(1).I32(10 + i).I32(1);
    b.U8(10).End();
    return b;
}

TEST(SerialDecoder, BoundsTheNestingOfObjectsWrittenInPlace) {
    // The depth counts the objects below the root, so 32 is the last that passes and 33 the first
    // that fails. The huge chain stands for input on which unbounded recursion could exhaust the
    // stack.
    EXPECT_TRUE(Decode(Nested(32)));
    EXPECT_FALSE(Decode(Nested(33)));
    EXPECT_FALSE(Decode(Nested(100000)));
}

}  // namespace
}  // namespace gs::serial
