#pragma once

#include <string>

#include "ui/RoundEvent.h"

namespace gs {

// The game's wording of the round's events, the texts the in-game screens
// show for them (and the texts tests compare with).
namespace RoundTexts {

// The text shown for the event.
std::string Of(const RoundEvent& event);

}  // namespace RoundTexts

}  // namespace gs
