#pragma once

#include "platform/scene/Component.h"

namespace gs {

// Marks an object and everything below it as never moving. The scene renderer
// merges the meshes of static objects that share a material into one draw
// (StaticBatcher) and merges them again only when one of those draws changes.
class StaticObject : public CopyableComponent<StaticObject> {};

}  // namespace gs
