#include "model/Card.h"

#include <atomic>

#include "model/InfoSymbolDisplay.h"
#include "platform/core/UtcTicks.h"

namespace gs {

namespace {
// The next unique id; set to the current time in ticks when first used.
std::atomic<int64_t>& BaseId() {
    static std::atomic<int64_t> baseId{UtcTicks::Now()};
    return baseId;
}
}  // namespace

int64_t Card::NextId() {
    return BaseId().fetch_add(1, std::memory_order_relaxed);
}

Card::Card(std::string name) : name(std::move(name)), id(NextId()) {}

Card::Card(std::string name, int64_t id) : name(std::move(name)), id(id) {}

void Card::AnimatePlay(Board&, Pawn&) {}

Routine Card::AnimateSymbol(InfoSymbolDisplay& display, const Pawn& pawn, float time) const {
    // The palette's off-white (GeneralColors::offWhite), packed RGBA.
    constexpr uint32_t offWhite = 220u | 220u << 8 | 220u << 16 | 255u << 24;
    const std::string symbol(GetCardSymbol());
    Routine shown = display.DisplayInfoSymbol(pawn, symbol, time, offWhite);
    co_await std::move(shown);
}

}  // namespace gs
