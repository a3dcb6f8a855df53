/*
 * Holds one process-wide query behind static calls.
 */
#include "widgets/UiPointer.h"

#include <utility>

namespace gs {

std::function<bool()>& UiPointer::Installed() {
    // Built on first use, so it is ready even for calls made during static initialisation.
    static std::function<bool()> query;
    return query;
}

void UiPointer::Install(std::function<bool()> hasMovedSinceLastPointerDown) {
    Installed() = std::move(hasMovedSinceLastPointerDown);
}

bool UiPointer::HasMovedSinceLastPointerDown() {
    const std::function<bool()>& query = Installed();
    return query ? query() : false;
}

}  // namespace gs
