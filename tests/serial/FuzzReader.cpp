// libFuzzer target for the saved-file reader. Built only with clang and
// -DGS_FUZZ=ON; run it as `serial_fuzz [corpus-dir]`.
//
// An input whose first byte is even is read as a file of its own. An input
// whose first byte is odd is a patch: each following three bytes (a 16-bit
// offset and a value) changes one byte of a valid record, so the fuzzer gets deep into the
// record structure at once.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/serial/Schema.h"
#include "tests/serial/TestRecords.h"

namespace {

const std::vector<uint8_t>& ValidFile() {
    static const std::vector<uint8_t> bytes = [] {
        std::string error;
        return gs::serial::Serialize(gs::test::SampleRecord(), gs::test::kTestLibrary, error)
            .value_or(std::vector<uint8_t>{});
    }();
    return bytes;
}

void ReadAndRewrite(const uint8_t* data, size_t size) {
    std::string error;
    auto record = gs::serial::Deserialize<gs::test::Record>(std::span<const uint8_t>(data, size), error);
    // Whatever reads must write again.
    if (record && !gs::serial::Serialize(*record, gs::test::kTestLibrary, error)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0) {
        ReadAndRewrite(data + 1, size - 1);
        return 0;
    }
    std::vector<uint8_t> file = ValidFile();
    if (file.empty()) return 0;
    for (size_t i = 1; i + 2 <= size; i += 3) {
        size_t at = (static_cast<size_t>(data[i]) << 8 | data[i + 1]) % file.size();
        file[at] = i + 2 < size ? data[i + 2] : 0;
    }
    ReadAndRewrite(file.data(), file.size());
    return 0;
}
