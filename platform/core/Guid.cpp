/*
 * Draws 128 random bits, stamps the version and variant bits over them and prints the result as
 * hex. All callers share one generator, seeded once from the random device.
 */
#include "platform/core/Guid.h"

#include <mutex>
#include <random>

namespace gs {

Guid Guid::NewGuid() {
    static std::mutex mutex;
    static std::mt19937_64 generator{std::random_device{}()};
    Guid guid;
    {
        // Drawing changes the generator's state, so concurrent callers must take turns.
        std::lock_guard lock(mutex);
        for (int i = 0; i < 16; i += 8) {
            uint64_t value = generator();
            // Lowest byte first: 0x0102 stores 02, then 01.
            for (int k = 0; k < 8; ++k) guid.bytes[i + k] = static_cast<uint8_t>(value >> (8 * k));
        }
    }
    // Only the high nibble changes: 0xAB becomes 0x4B.
    guid.bytes[6] = static_cast<uint8_t>((guid.bytes[6] & 0x0F) | 0x40);  // version 4
    guid.bytes[8] = static_cast<uint8_t>((guid.bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return guid;
}

std::string Guid::ToString() const {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0F]);
    }
    return text;
}

}  // namespace gs
