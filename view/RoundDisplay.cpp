#include "view/RoundDisplay.h"

namespace gs {

namespace {
RoundDisplay* installed = nullptr;
}

RoundDisplay* RoundDisplay::Installed() { return installed; }

void RoundDisplay::Install(RoundDisplay* display) { installed = display; }

}  // namespace gs
